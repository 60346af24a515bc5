// Opening the database, values in and out, SERIAL, INTO TEMP, the catalogue and the
// error codes.
#include <cstring>
#include <filesystem>

#include "unit/sql/sql_test_db.h"

namespace {

// Exercises the embedded SQL layer end to end against a small database built from the schema
// below. Values go in and out through typed host variables, while sql_comm_area carries the
// message text, the serial number or lower-level error code in errd[1], and the row count in
// errd[2]. That area is overwritten as statements run, so each test reads it straight after the
// statement it is about. The tables are shaped for the checks: doc has the mix of column types,
// head a SERIAL key, and keyed both a primary key and a separate unique index, whose violations
// give different codes.
const char* kSmallSchema =
    "CREATE TABLE doc (application CHAR(12) NOT NULL, app_seq SMALLINT NOT NULL, field01 "
    "DECIMAL(15,0),"
    " field02 CHAR(5), amount DECIMAL(15,2), od_date DATE, count INTEGER);"
    "CREATE TABLE head (note_seq SERIAL NOT NULL PRIMARY KEY, label CHAR(11) NOT NULL, offset "
    "SMALLINT);"
    "CREATE TABLE keyed (k CHAR(4) NOT NULL PRIMARY KEY, v SMALLINT);"
    "CREATE UNIQUE INDEX keyed_v ON keyed (v);";

using SqlClient = SqlTestDb;

TEST_F(SqlClient, DatabaseIsFoundThroughDbpathAndNeverCreated) {
    EXPECT_EQ(sql_execute_text(" database tarvello"), SQL_ERR_NO_DATABASE);
    EXPECT_NE(sql_comm_area.message.find("tarvello"), std::string::npos);
    // SQLite creates a missing file by default when it opens one, so the failed open must leave
    // nothing behind on disk.
    EXPECT_FALSE(std::filesystem::exists(dir / "tarvello.db"));
    // The failed DATABASE statement leaves no database selected, so even a plain query is refused
    // with its own code instead of a missing-table error.
    EXPECT_EQ(sql_execute_text(" select * from doc"), SQL_ERR_NOT_SELECTED);

    // The second directory of DBPATH holds it.
    std::filesystem::create_directory(dir / "second");
    MakeDatabase(kSmallSchema);
    std::filesystem::rename(dir / "tarvello.db", dir / "second" / "tarvello.db");
    // Nothing in this test creates the first directory, so the search has to step over an entry
    // that yields no database and go on to the next.
    std::string path = (dir / "empty").string() + ":" + (dir / "second").string();
    setenv("DBPATH", path.c_str(), 1);
    EXPECT_EQ(sql_execute_text(" database tarvello"), 0) << sql_comm_area.message;
    EXPECT_EQ(Count("doc"), 0);

    // A name is one plain name, never a path.
    EXPECT_EQ(sql_execute_text(" database ../tarvello"), SQL_ERR_SYNTAX);
    EXPECT_EQ(sql_execute_text(" database \"/etc/passwd\""), SQL_ERR_SYNTAX);
}

TEST_F(SqlClient, NotADatabaseFileIsAClearError) {
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the open is tried.
        std::ofstream(dir / "tarvello.db")
            << "this is no database file, just some text that is long enough";
    }
    EXPECT_EQ(sql_execute_text(" database tarvello"), SQL_ERR_NO_DATABASE);
    EXPECT_NE(sql_comm_area.message.find("cannot"), std::string::npos);

    // An empty file (a copy that was cut short) is no database either, and stays empty:
    // opening it must not turn it into a new, empty database.
    { std::ofstream(dir / "tarvello.db", std::ios::trunc); }
    // SQLite itself accepts a zero-length file as a valid empty database, so this case needs a
    // check of its own; the size test below shows that nothing was written.
    EXPECT_EQ(sql_execute_text(" database tarvello"), SQL_ERR_NO_DATABASE);
    EXPECT_NE(sql_comm_area.message.find("is empty"), std::string::npos) << sql_comm_area.message;
    EXPECT_EQ(std::filesystem::file_size(dir / "tarvello.db"), 0u);
}

TEST_F(SqlClient, CharValuesArePaddedCutAndNeverNullWhenBlank) {
    Open(kSmallSchema);
    // Three rows cover the blank cases of field02: text with trailing blanks, a single blank, and
    // an empty string. The application value comes once padded to 12, once unpadded and once as a
    // double-quoted literal.
    Exec("insert into doc values ( ? , 1 , 1 , ? , 0 , 0 , 0 )",
         {sql_in_char("QZI01       "), sql_in_char("ab   ")});
    Exec("insert into doc values ( ? , 2 , 2 , ? , 0 , 0 , 0 )",
         {sql_in_char("QZI01"), sql_in_char(" ")});
    Exec("insert into doc values ( \"QZI01\" , 3 , 3 , ? , 0 , 0 , 0 )", {sql_in_char("")});

    // Stored without trailing blanks; an all-blank value is the empty text, not NULL.
    char stored[16];
    // The bar marks where the stored value ends. QZI01 and the bar take 6 characters and the fetch
    // pads to 15 with 9 blanks; had the value been stored padded to 12, the bar would stand in
    // position 13.
    ASSERT_EQ(sql_select_into("select application || '|' from doc where app_seq = 1", {},
                              {sql_char(stored, 15)}),
              0);
    EXPECT_STREQ(stored, "QZI01|         ");
    int32_t n = 0;
    ASSERT_EQ(
        sql_select_into("select count(*) from doc where field02 is null", {}, {sql_integer(&n)}),
        0);
    // Only row 3 counts: an empty string binds as NULL, while the single blank of row 2 is stored
    // as empty text.
    EXPECT_EQ(n, 1);
    ASSERT_EQ(
        sql_select_into("select count(*) from doc where field02 <> \"X\"", {}, {sql_integer(&n)}),
        0);
    // Rows 1 and 2 match. The NULL in row 3 makes the comparison unknown, so that row drops out.
    EXPECT_EQ(n, 2);

    struct {
        int16_t seq;
        int width;
        const char* expected;
    } fetches[] = {
        {1, 5, "ab   "},  // padded to the host width
        {1, 1, "a"},      // cut to it
        {2, 3, "   "},    // blank value
        {3, 4, ""},       // NULL is the empty CHAR
    };
    for (const auto& f : fetches) {
        char buf[8];
        // Filling with a visible character proves that padding and the terminating zero both come
        // from the fetch. The widest case needs 5 characters plus the terminator, which fits in 8.
        std::memset(buf, '#', sizeof buf);
        ASSERT_EQ(sql_select_into("select field02 from doc where app_seq = ?",
                                  {sql_in_smallint(f.seq)}, {sql_char(buf, f.width)}),
                  0);
        EXPECT_STREQ(buf, f.expected) << "row " << f.seq << " width " << f.width;
    }

    // Comparisons ignore trailing blanks on both sides, literal or bound.
    ASSERT_EQ(
        sql_select_into("select count(*) from doc where application = ? and field02 = \"ab  \"",
                        {sql_in_char("QZI01  ")}, {sql_integer(&n)}),
        0);
    // Row 1 alone matches, since row 2 has a blank field02 and row 3 a NULL one.
    EXPECT_EQ(n, 1);
}

TEST_F(SqlClient, NumbersDatesDecimalsAndNull) {
    Open(kSmallSchema);
    sql_decimal amount{123456, 2, false};  // 1234.56
    // Fifteen digits fill DECIMAL(15,0) completely, so a loss of precision on the way in or out
    // would show.
    sql_decimal big{987654321012345, 0, false};
    // With 1 January 1900 as day 1, 92 years give 33580 days plus 22 leap days, which makes 1
    // January 1992 day 33603 and the 15th day 33617.
    int32_t day = 33617;  // 1992-01-15
    // The smallest 32-bit integer stands for NULL in an integer host variable, so it must come
    // back unchanged below.
    int32_t null_int = INT32_MIN;
    Exec("insert into doc values ( 'A' , 1 , ? , 'x' , ? , ? , ? )",
         {sql_dec(&big), sql_dec(&amount), sql_date(&day), sql_integer(&null_int)});

    sql_decimal f1, f2, f2_one;
    int32_t d = 0, cnt = 0;
    int16_t seq = 0;
    ASSERT_EQ(
        sql_select_into("select field01 , amount , amount , od_date , count , app_seq from doc", {},
                        {sql_dec(&f1), sql_dec(&f2), sql_dec(&f2_one, 1), sql_date(&d),
                         sql_integer(&cnt), sql_smallint(&seq)}),
        0)
        << sql_comm_area.message;
    EXPECT_EQ(f1.units, 987654321012345);
    EXPECT_EQ(f1.scale, 0);
    EXPECT_EQ(f2.units, 123456);
    EXPECT_EQ(f2.scale, 2);
    // A scale given to sql_dec sets the scale of the result: 1234.56 at one decimal becomes
    // 1234.6, held as 12346 units. Without one, f2 above keeps the column's scale of 2.
    EXPECT_EQ(f2_one.units, 12346);  // rounded to one decimal
    // An exact half rounds away from zero, on either side of it.
    sql_decimal half, minus_half;
    // 1234.55 has no exact binary form, so the rounding must not depend on which side of the half
    // a double happens to fall.
    ASSERT_EQ(sql_select_into("select 1234.55 , -1234.55 from doc", {},
                              {sql_dec(&half, 1), sql_dec(&minus_half, 1)}),
              0)
        << sql_comm_area.message;
    EXPECT_EQ(half.units, 12346);
    EXPECT_EQ(minus_half.units, -12346);
    EXPECT_EQ(d, 33617);
    EXPECT_EQ(cnt, INT32_MIN);
    EXPECT_EQ(seq, 1);

    // An exact decimal finds its row again.
    int32_t n = 0;
    // The same decimal that was inserted is bound again, so the stored and the bound form must
    // compare as equal, not merely print alike.
    ASSERT_EQ(sql_select_into("select count(*) from doc where amount = ?", {sql_dec(&amount)},
                              {sql_integer(&n)}),
              0);
    EXPECT_EQ(n, 1);

    // A NULL decimal, SMALLINT and DATE come back as the run-time's NULLs.
    Exec("insert into doc ( application , app_seq ) values ( 'B' , 2 )");
    int16_t null_small = 0;
    // f1, f2 and d still hold the values of the first row, so the fetch has to overwrite them with
    // NULL.
    ASSERT_EQ(sql_select_into("select amount , od_date , field01 from doc where app_seq = 2", {},
                              {sql_dec(&f2), sql_date(&d), sql_dec(&f1)}),
              0);
    EXPECT_TRUE(f2.is_null);
    EXPECT_TRUE(f1.is_null);
    EXPECT_EQ(d, INT32_MIN);
    // The NULL follows the type of the host variable, not of the column: count is an INTEGER, yet
    // a SMALLINT target receives INT16_MIN.
    ASSERT_EQ(sql_select_into("select max ( count ) from doc where app_seq = 2", {},
                              {sql_smallint(&null_small)}),
              0);
    EXPECT_EQ(null_small, INT16_MIN);
}

TEST_F(SqlClient, SerialAssignsTheNextNumberAndReportsIt) {
    Open(kSmallSchema);
    const char* label = "ARCH0001VOL";
    for (int32_t expected = 1; expected <= 3; ++expected) {
        // A 0 in the SERIAL column asks for the next number; the number given is reported in
        // errd[1].
        Exec(" insert into head values ( 0 , ? , 1 )", {sql_in_char(label)});
        EXPECT_EQ(sql_comm_area.errd[1], expected);
    }
    // A number other than 0 is stored as given and moves the sequence on, so the next 0 yields 11
    // and not 4.
    Exec(" insert into head values ( 10 , 'X' , 1 )");
    EXPECT_EQ(sql_comm_area.errd[1], 10);
    Exec(" insert into head values ( 0 , 'Y' , 1 )");
    EXPECT_EQ(sql_comm_area.errd[1], 11);
    int32_t seq = 0;
    // Reads the row back to show that the number reported is the one stored.
    ASSERT_EQ(
        sql_select_into("select note_seq from head where label = 'Y'", {}, {sql_integer(&seq)}), 0);
    EXPECT_EQ(seq, 11);
    // An insert that inserts nothing numbers nothing.
    Exec(" insert into head select 0 , label , offset from head where label = 'none'");
    // errd[1] was 11 after the previous insert, so it must be reset even when no row goes in.
    EXPECT_EQ(sql_comm_area.errd[1], 0);
    EXPECT_EQ(Count("head where note_seq = 0"), 0);
    // A table without a SERIAL column leaves errd[1] at 0.
    Exec("insert into keyed values ( 'a' , 1 )");
    EXPECT_EQ(sql_comm_area.errd[1], 0);
    EXPECT_EQ(sql_comm_area.errd[2], 1);
}

TEST_F(SqlClient, IntoTempKeepsTypesAndIsKnownUnderAnyCase) {
    Open(kSmallSchema);
    sql_decimal amount{1050, 2, false};
    int32_t day = 33617;
    Exec("insert into doc values ( 'QZI01' , 1 , 42 , 'abc' , ? , ? , 7 )",
         {sql_dec(&amount), sql_date(&day)});
    Exec("insert into doc values ( 'QZI01' , 2 , 43 , 'def' , 1 , 1 , 8 )");
    // The 42AND is deliberate: a number running straight into a keyword must still be read as two
    // words. Of the two rows only the one with field01 42 and app_seq 1 is copied.
    ASSERT_EQ(
        sql_prepare("hits",
                    "select * from doc where field01 = 42AND doc.app_seq = 1 into temp HitTable"),
        0)
        << sql_comm_area.message;
    ASSERT_EQ(sql_execute_prepared("hits"), 0) << sql_comm_area.message;
    EXPECT_EQ(sql_comm_area.errd[2], 1);

    char type[20];
    // The table was created as HitTable and is looked up here in lower case, later in capitals.
    // The 19 characters fetched end at the D that opens the third column's type, which is enough
    // to show that declared types survive the copy.
    ASSERT_EQ(sql_select_into("select group_concat(type, ',') from pragma_table_info('hittable')",
                              {}, {sql_char(type, 19)}),
              0);
    EXPECT_EQ(std::string(type).substr(0, 19), "CHAR(12),SMALLINT,D");

    int32_t rowid = 0, d = 0;
    sql_decimal got;
    char field02[6];
    // The copy must still act like the source column: a rowid is available, the blank padding
    // returns and 10.50 keeps its scale of 2 as 1050 units.
    ASSERT_EQ(
        sql_select_into(" select rowid , field02 , amount , od_date from HITTABLE", {},
                        {sql_integer(&rowid), sql_char(field02, 5), sql_dec(&got), sql_date(&d)}),
        0);
    EXPECT_GT(rowid, 0);
    EXPECT_STREQ(field02, "abc  ");
    EXPECT_EQ(got.units, 1050);
    EXPECT_EQ(got.scale, 2);
    EXPECT_EQ(d, 33617);

    // The table from the first run still exists, so running the statement again fails. The
    // prepared statement outlives both that failure and the drop, and the last line runs it once
    // more without preparing it anew.
    EXPECT_EQ(sql_execute_prepared("hits"), SQL_ERR_TABLE_EXISTS);
    Exec(" drop table hittable");
    EXPECT_EQ(sql_execute_text(" drop table hittable"), SQL_ERR_NO_TABLE);
    ASSERT_EQ(sql_execute_prepared("hits"), 0);
}

TEST_F(SqlClient, CatalogueGivesCharLengths) {
    Open(kSmallSchema);
    int16_t len = 0;
    // The double-quoted word must be taken as text, not as a column name. Only head has a column
    // called label, so the singleton select finds a single row.
    ASSERT_EQ(sql_select_into(" select unique collength from syscolumns where colname = \"label\"",
                              {}, {sql_smallint(&len)}),
              0)
        << sql_comm_area.message;
    EXPECT_EQ(len, 11);
    int32_t cols = 0;
    ASSERT_EQ(sql_select_into("select ncols from systables where tabname = 'doc'", {},
                              {sql_integer(&cols)}),
              0);
    EXPECT_EQ(cols, 7);
}

TEST_F(SqlClient, SingletonSelects) {
    Open(kSmallSchema);
    Exec("insert into keyed values ( 'a' , 1 )");
    Exec("insert into keyed values ( 'b' , 2 )");
    // A marker value that is in no row. Finding no row and finding too many must both leave the
    // host variable alone, so the first of several rows may not be stored before the second is
    // ruled out.
    int16_t v = -5;
    EXPECT_EQ(sql_select_into("select v from keyed where k = 'zz'", {}, {sql_smallint(&v)}),
              SQL_NOTFOUND);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(sql_select_into("select v from keyed", {}, {sql_smallint(&v)}), SQL_ERR_MANY_ROWS);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(
        sql_select_into("select v from keyed where k = ?", {sql_in_char("b")}, {sql_smallint(&v)}),
        0);
    EXPECT_EQ(v, 2);
}

// Pairs a statement that must fail with the code it must give.
struct ErrorCase {
    const char* text;
    int32_t code;
};

TEST_F(SqlClient, ErrorCodesAndNothingHalfApplied) {
    Open(kSmallSchema);
    Exec("insert into keyed values ( 'a' , 1 )");
    // Each statement fails, so every case starts from the single row ( 'a' , 1 ). Repeating k hits
    // the primary key, repeating v the unique index. 'toolong' has 7 characters for 4, 40000
    // exceeds 32767, and 1e14 has 15 digits before the point where DECIMAL(15,2) leaves room for
    // 13.
    const ErrorCase cases[] = {
        {"selec * from keyed", SQL_ERR_SYNTAX},
        {"select * from nowhere", SQL_ERR_NO_TABLE},
        {"select nosuch from keyed", SQL_ERR_NO_COLUMN},
        {"create table keyed ( x integer )", SQL_ERR_TABLE_EXISTS},
        {"insert into keyed values ( 'a' , 9 )", SQL_ERR_UNIQUE},
        {"insert into keyed values ( 'b' , 1 )", SQL_ERR_DUPLICATE},
        {"insert into keyed values ( 'b' )", SQL_ERR_VALUE_COUNT},
        {"insert into keyed values ( 'toolong' , 3 )", SQL_ERR_CHAR_TOO_LONG},
        {"insert into keyed values ( 'c' , 40000 )", SQL_ERR_SMALLINT_RANGE},
        {"insert into keyed values ( 'c' , 'many' )", SQL_ERR_NOT_NUMERIC},
        {"insert into doc ( application , app_seq , amount ) values ( 'a' , 1 , 1e14 )",
         SQL_ERR_DECIMAL_RANGE},
        {"insert into head ( label ) values ( null )", SQL_ERR_NOT_NULL},
        {"update keyed set v = 2 where k = ?", SQL_ERR_HOST_COUNT},
        {"select k from keyed , keyed", SQL_ERR_AMBIGUOUS},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(sql_execute_text(c.text), c.code) << c.text << ": " << sql_comm_area.message;
        EXPECT_FALSE(sql_comm_area.message.empty()) << c.text;
    }
    // An update that fails on its second row leaves the first one as it was.
    Exec("insert into keyed values ( 'bb' , 2 )");
    // 'axyz' just fits CHAR(4) but 'bbxyz' does not, so one row could be changed before the other
    // fails. Finding both old keys below proves that the whole statement was undone.
    EXPECT_EQ(sql_execute_text("update keyed set k = k || 'xyz'"), SQL_ERR_CHAR_TOO_LONG);
    int32_t n = 0;
    ASSERT_EQ(
        sql_select_into("select count(*) from keyed where k in ('a', 'bb')", {}, {sql_integer(&n)}),
        0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Count("keyed"), 2);

    // Fetch results that do not fit their host variables.
    int16_t small = 0;
    EXPECT_EQ(sql_select_into("select 70000", {}, {sql_smallint(&small)}), SQL_ERR_SMALLINT_RANGE);
    EXPECT_EQ(sql_select_into("select 'abc'", {}, {sql_smallint(&small)}), SQL_ERR_NOT_NUMERIC);
    // One column for two host variables is refused by count, just as a missing input value is.
    EXPECT_EQ(sql_select_into("select 1", {}, {sql_smallint(&small), sql_smallint(&small)}),
              SQL_ERR_HOST_COUNT);
    EXPECT_EQ(sql_execute_prepared("never"), SQL_ERR_NOT_DECLARED);
}

// The checks of a table are set up when the connection first writes it; one whose first
// write was in a transaction that was rolled back still checks every later write.
TEST_F(SqlClient, ColumnChecksHoldFromTheFirstWriteOnAndAfterARollback) {
    Open(kSmallSchema);
    Exec(" begin work");
    Exec("insert into keyed values ( 'a' , 1 )");
    Exec(" rollback work");
    // The rollback took away the row but must not take away the checks while the connection
    // believes they are set up.
    EXPECT_EQ(sql_execute_text("insert into keyed values ( 'toolong' , 3 )"),
              SQL_ERR_CHAR_TOO_LONG);
    Exec(" begin work");
    EXPECT_EQ(sql_execute_text("update keyed set v = 40000"), 0);  // no rows: nothing to check
    // This is the first write to head, made inside a transaction that is then rolled back. The
    // same insert is repeated outside it and must fail in the same way.
    EXPECT_EQ(sql_execute_text("insert into head values ( 0 , 'ARCH0001VOL' , 70000 )"),
              SQL_ERR_SMALLINT_RANGE);
    Exec(" rollback work");
    EXPECT_EQ(sql_execute_text("insert into head values ( 0 , 'ARCH0001VOL' , 70000 )"),
              SQL_ERR_SMALLINT_RANGE);
    // Nothing has written doc before, so its very first write must already be checked: 'sixsix'
    // has 6 characters for CHAR(5).
    EXPECT_EQ(
        sql_execute_text(
            "insert into doc ( application , app_seq , field02 ) values ( 'A' , 1 , 'sixsix' )"),
        SQL_ERR_CHAR_TOO_LONG);
    // The only insert that succeeded was rolled back, so all three tables end up empty.
    EXPECT_EQ(Count("keyed") + Count("head") + Count("doc"), 0);
}

TEST_F(SqlClient, LockPastTheTimeoutFailsCleanly) {
    Open(kSmallSchema);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "tarvello.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so the second
    // connection blocks other writers without changing anything.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A short timeout keeps the three refused writes below from holding up the test.
    sql_set_busy_timeout(50);
    EXPECT_EQ(sql_execute_text(" insert into head values ( 0 , 'L' , 1 )"), SQL_ERR_LOCKED_INSERT);
    // After a failure errd[1] holds the lower-level error code, where a successful insert would
    // put the serial number.
    EXPECT_EQ(sql_comm_area.errd[1], SQL_ISAM_LOCK_TIMEOUT);
    // keyed is empty, yet the update fails: the write lock is needed before it is known whether
    // any row matches.
    EXPECT_EQ(sql_execute_text("update keyed set v = 1"), SQL_ERR_LOCKED_UPDATE);
    EXPECT_EQ(sql_execute_text("delete from keyed"), SQL_ERR_LOCKED_DELETE);
    // Readers are not held up by a writer.
    EXPECT_EQ(Count("head"), 0);
    // The lock has to be released before the insert below can succeed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Exec(" insert into head values ( 0 , 'L' , 1 )");
    // The refused insert used up no number, so the first one stored gets 1.
    EXPECT_EQ(sql_comm_area.errd[1], 1);
}

// Kept at file level because the hook is a plain function without arguments and has no other place
// to count.
int progress_calls = 0;
void CountProgress() { ++progress_calls; }

// A long statement calls the progress routine while it runs (the screen refreshes there),
// and its result is not disturbed by it.
TEST_F(SqlClient, LongStatementCallsTheProgressRoutine) {
    Open(kSmallSchema);
    progress_calls = 0;
    sql_set_progress_hook(CountProgress);
    int32_t n = 0;
    // The recursive query produces 200000 rows inside the engine, long enough for the hook to be
    // called without needing any table data.
    ASSERT_EQ(
        sql_select_into(" select count ( * ) from ( with recursive c ( x ) as ( select 1 union all"
                        " select x + 1 from c where x < 200000 ) select x from c )",
                        {}, {sql_integer(&n)}),
        0)
        << sql_comm_area.message;
    // Taken out again so that later statements no longer call the counter.
    sql_set_progress_hook(nullptr);
    EXPECT_EQ(n, 200000);
    // Only some call is required, as the number of calls depends on how often the engine reports
    // progress.
    EXPECT_GT(progress_calls, 0);
}

}  // namespace
