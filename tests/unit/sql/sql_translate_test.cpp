/*
 * Runs statements in the client's dialect through sql_translate and checks the sql_translation
 * that comes back, without opening a database. The first test compares rewritten text as whole
 * strings, so the single blank between tokens counts as much as the words. The others look at what
 * the translation reports beside its text: the statement kind, the table or database it names, and
 * the error.
 */
#include <gtest/gtest.h>

#include "sql/sql_translate.h"

namespace {

struct TranslateCase {
    const char* in;
    const char* out;
};

// A number ends where its digits stop: the e in 1.5e3AND has a digit after it and stays an
// exponent, while the E in 12END starts a word. Quoted text loses its trailing blanks, so " "
// becomes ''. In an UPDATE the qualifier goes only from the columns being set; those in the
// subquery and the WHERE clause keep theirs.
TEST(SqlTranslate, DialectTable) {
    const TranslateCase cases[] = {
        {" select sys_def . audit_trail from sys_def", "select sys_def . audit_trail from sys_def"},
        {" users_def . status = \"A\" and x = 1", "users_def . status = 'A' and x = 1"},
        {"select * from t where a = \"it's\"", "select * from t where a = 'it''s'"},
        {"select * from t where a = \"say \"\"hi\"\"\"", "select * from t where a = 'say \"hi\"'"},
        {"select * from t where a = \" \"", "select * from t where a = ''"},
        {"select * from t where a = 'X   '", "select * from t where a = 'X'"},
        {" select unique collength from syscolumns", "select DISTINCT collength from syscolumns"},
        {"select * from qzi01 where field01 = 123AND qzi01.app_seq = 1",
         "select * from qzi01 where field01 = 123 AND qzi01 . app_seq = 1"},
        {"select * from t where f = 1.5e3AND g = 2", "select * from t where f = 1.5e3 AND g = 2"},
        {"select * from t where f = 12END", "select * from t where f = 12 END"},
        {" where x matches ? and y not matches \"B*\"", "where x MATCH ? and y not MATCH 'B*'"},
        {" update hittable set hittable . application = \"QZI01\" where hittable . application = "
         "\"HIT\"",
         "update hittable set application = 'QZI01' where hittable . application = 'HIT'"},
        {"update t set a . x = 1 , t . y = ( select max ( b . z ) from b ) where t . k = 2",
         "update t set x = 1 , y = ( select max ( b . z ) from b ) where t . k = 2"},
        {"select 1 from t { a comment } -- another\n where a <> 1 and b != 2",
         "select 1 from t where a <> 1 and b != 2"},
    };
    for (const TranslateCase& c : cases) {
        sql_translation tr = sql_translate(c.in);
        EXPECT_TRUE(tr.error.empty()) << c.in << ": " << tr.error;
        EXPECT_EQ(tr.text, c.out) << c.in;
    }
}

TEST(SqlTranslate, StatementKindsAndTargets) {
    sql_translation tr = sql_translate("select * from qzi01 where 1=1 into temp HitTable");
    EXPECT_EQ(tr.kind, SQL_KIND_SELECT);
    EXPECT_TRUE(tr.into_temp);
    EXPECT_EQ(tr.target, "HitTable");
    // The INTO TEMP clause is cut from the text, so its table name can be had only from target,
    // with its case kept.
    EXPECT_EQ(tr.text, "select * from qzi01 where 1 = 1");

    tr = sql_translate("select * from t into temp x with no log");
    EXPECT_TRUE(tr.into_temp);
    EXPECT_EQ(tr.target, "x");

    tr = sql_translate(" database tarvello");
    EXPECT_EQ(tr.kind, SQL_KIND_DATABASE);
    EXPECT_EQ(tr.database, "tarvello");

    tr = sql_translate(" insert into note_head values ( 0 , ? , ? , ? )");
    EXPECT_EQ(tr.kind, SQL_KIND_INSERT);
    EXPECT_EQ(tr.target, "note_head");
    EXPECT_EQ(sql_translate(" delete from note_tail where rowid = ?").target, "note_tail");
    EXPECT_EQ(sql_translate(" drop table hittable").target, "hittable");
}

// Failure shows only as a non-empty error. Text with no statement in it, such as "" or a lone
// semicolon, counts as one too, as does DATABASE without a name.
TEST(SqlTranslate, UnscannableTextIsAnError) {
    for (const char* bad :
         {"select \"unclosed", "select 'x", "select a # b", "", "  ;", "database", "select { x"}) {
        EXPECT_FALSE(sql_translate(bad).error.empty()) << bad;
    }
}

}  // namespace
