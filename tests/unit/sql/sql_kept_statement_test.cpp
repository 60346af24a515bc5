// The same statement text run again and again: whatever happened to the tables in between
// (another program's writes, a table dropped or made anew, triggers of a cursor or of the
// column checks), each run gives what a statement prepared afresh would give.
#include "unit/sql/sql_test_db.h"

namespace {

using SqlKeptStatement = SqlTestDb;

const char* const kSchema =
    "CREATE TABLE t (k INTEGER, name CHAR(4));"
    "INSERT INTO t VALUES (1, 'ab'), (2, 'cd');";

// Another program's connection to the same file.
struct OtherProgram {
    sqlite3* db = nullptr;
    explicit OtherProgram(const std::filesystem::path& dir) {
        EXPECT_EQ(sqlite3_open((dir / "tarvello.db").c_str(), &db), SQLITE_OK);
    }
    ~OtherProgram() { sqlite3_close(db); }
    void Exec(const char* sql) {
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
};

const char* const kLookUp = " select name from t where k = ?";

int32_t LookUp(int32_t k, char (&name)[5]) {
    name[0] = '\0';
    return sql_select_into(kLookUp, {sql_in_integer(k)}, {sql_char(name, 4)});
}

TEST_F(SqlKeptStatement, EachRunReadsTheTableAsItIsThen) {
    Open(kSchema);
    char name[5];
    ASSERT_EQ(LookUp(1, name), 0);
    EXPECT_STREQ(name, "ab  ");
    {
        OtherProgram other(dir);
        other.Exec("UPDATE t SET name = 'xy' WHERE k = 1; INSERT INTO t VALUES (3, 'ef')");
        // Nothing of the earlier runs holds the database: the other program can also
        // checkpoint its log into the file.
        EXPECT_EQ(sqlite3_wal_checkpoint_v2(other.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                            nullptr),
                  SQLITE_OK);
    }
    ASSERT_EQ(LookUp(1, name), 0);
    EXPECT_STREQ(name, "xy  ");
    ASSERT_EQ(LookUp(3, name), 0);
    EXPECT_STREQ(name, "ef  ");
    EXPECT_EQ(LookUp(9, name), SQL_NOTFOUND);
    // A run that finds too many rows leaves nothing open either.
    EXPECT_EQ(sql_select_into(" select name from t where k > ?", {sql_in_integer(0)},
                              {sql_char(name, 4)}),
              SQL_ERR_MANY_ROWS);
    {
        OtherProgram other(dir);
        other.Exec("DELETE FROM t WHERE k = 3");
        EXPECT_EQ(sqlite3_wal_checkpoint_v2(other.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                            nullptr),
                  SQLITE_OK);
    }
    EXPECT_EQ(LookUp(3, name), SQL_NOTFOUND);
    // The wrong number of host variables is still found on a kept statement.
    EXPECT_EQ(sql_select_into(kLookUp, {}, {sql_char(name, 4)}), SQL_ERR_HOST_COUNT);
    ASSERT_EQ(LookUp(2, name), 0);
    EXPECT_STREQ(name, "cd  ");
}

TEST_F(SqlKeptStatement, ATableChangedUnderneathIsReportedAsAtTheFirstRun) {
    Open(kSchema);
    char name[5];
    ASSERT_EQ(LookUp(1, name), 0);
    struct Case {
        const char* what;
        bool by_other_program;
        const char* change;
        int32_t code;
    };
    const Case cases[] = {
        {"this program drops the table", false, " drop table t", SQL_ERR_NO_TABLE},
        {"this program makes it anew without the column", false,
         " create table t ( k integer , other char ( 4 ) )", SQL_ERR_NO_COLUMN},
        {"another program gives the column back", true,
         "DROP TABLE t; CREATE TABLE t (k INTEGER, name CHAR(4)); INSERT INTO t VALUES (1, 'zz')",
         0},
        {"another program drops the table", true, "DROP TABLE t", SQL_ERR_NO_TABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.by_other_program) {
            OtherProgram(dir).Exec(c.change);
        } else {
            Exec(c.change);
        }
        EXPECT_EQ(LookUp(1, name), c.code) << sql_comm_area.message;
        if (c.code == 0) {
            EXPECT_STREQ(name, "zz  ");
        }
    }
}

TEST_F(SqlKeptStatement, AWriteRunAgainMeetsTheChecksAndTriggersMadeSince) {
    Open(kSchema);
    const char* const kInsert = " insert into t values ( ? , ? )";
    // The column checks installed inside a transaction go with its rollback; the same
    // insert afterwards still meets them.
    Exec(" begin work");
    Exec(kInsert, {sql_in_integer(7), sql_in_char("abcd")});
    Exec(" rollback work");
    EXPECT_EQ(sql_execute_text(kInsert, {sql_in_integer(8), sql_in_char("toolong")}),
              SQL_ERR_CHAR_TOO_LONG);
    Exec(kInsert, {sql_in_integer(8), sql_in_char("ok")});
    EXPECT_EQ(Count("t"), 3);

    // A cursor opened over a temporary table after an update ran: the same update run
    // again leaves the cursor's rows as they were at its open.
    Exec(" select k , name from t into temp hittable with no log");
    const char* const kUpdate = " update hittable set name = ? where hittable . k = ?";
    Exec(kUpdate, {sql_in_char("u1"), sql_in_integer(1)});
    ASSERT_EQ(sql_declare_cursor("c", " select rowid , * from hittable order by k", true), 0);
    ASSERT_EQ(sql_open_cursor("c"), 0);
    Exec(kUpdate, {sql_in_char("u2"), sql_in_integer(1)});
    int32_t rowid = 0, k = 0;
    char name[5];
    ASSERT_EQ(sql_fetch_scroll("c", SQL_FETCH_FIRST, 0,
                               {sql_integer(&rowid), sql_integer(&k), sql_char(name, 4)}),
              0)
        << sql_comm_area.message;
    EXPECT_EQ(k, 1);
    EXPECT_STREQ(name, "u1  ");
    ASSERT_EQ(sql_close_cursor("c"), 0);
    EXPECT_EQ(Count("hittable where name = \"u2\""), 1);
}

// The progress routine runs while a statement is stepping; a statement it runs with the
// same text must not disturb the one in progress.
int32_t inner_count = -1;
int inner_runs = 0;
void CountAgain() {
    if (inner_runs++ > 0) return;
    sql_select_into(" select count ( * ) from big where n > 0", {}, {sql_integer(&inner_count)});
}

TEST_F(SqlKeptStatement, TheSameTextRunWhileItRunsGetsAStatementOfItsOwn) {
    Open(
        "CREATE TABLE big (n INTEGER);"
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 50000)"
        " INSERT INTO big SELECT n FROM s;");
    int32_t n = -1;
    ASSERT_EQ(sql_select_into(" select count ( * ) from big where n > 0", {}, {sql_integer(&n)}),
              0);
    sql_set_progress_hook(CountAgain);
    n = -1;
    int32_t rc = sql_select_into(" select count ( * ) from big where n > 0", {}, {sql_integer(&n)});
    sql_set_progress_hook(nullptr);
    EXPECT_EQ(rc, 0) << sql_comm_area.message;
    EXPECT_GT(inner_runs, 0);
    EXPECT_EQ(inner_count, 50000);
    EXPECT_EQ(n, 50000);
}

}  // namespace
