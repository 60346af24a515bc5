// Cursors: every fetch direction of a scroll cursor, the edges 0 and n + 1, snapshots
// that stay put while their table changes, and cursor errors.
#include "unit/sql/sql_test_db.h"

namespace {

class SqlCursor : public SqlTestDb {
protected:
    void SetUp() override {
        SqlTestDb::SetUp();
        Open(
            "CREATE TABLE hits (application CHAR(12), n SMALLINT);"
            "INSERT INTO hits VALUES ('A', 3), ('A', 1), ('A', 5), ('A', 2), ('A', 4);");
        // The same rows in a temporary table, which a cursor reads row by row by its keys, as
        // the hit list's cursor reads the hit table.
        Exec("create temp table hittable ( application char ( 12 ) , n smallint )");
        Exec("insert into hittable select * from hits");
    }
};

struct FetchStep {
    int direction;
    int32_t value;
    int32_t code;
    int16_t n;  // the row expected when code is 0
};

TEST_F(SqlCursor, ScrollDirectionsTable) {
    // A cursor over a table of the database copies its rows; one over a temporary table keys them.
    for (const char* table : {"hits", "hittable"}) {
        SCOPED_TRACE(table);
        ASSERT_EQ(
            sql_declare_cursor(
                "dcurs", std::string(" select rowid , n from ") + table + " order by n", true),
            0)
            << sql_comm_area.message;
        ASSERT_EQ(sql_open_cursor("dcurs"), 0) << sql_comm_area.message;
        const FetchStep steps[] = {
            {SQL_FETCH_CURRENT, 0, SQL_NOTFOUND, 0},  // nothing fetched yet
            {SQL_FETCH_PREVIOUS, 0, SQL_NOTFOUND, 0},
            {SQL_FETCH_NEXT, 0, 0, 1},
            {SQL_FETCH_NEXT, 0, 0, 2},
            {SQL_FETCH_CURRENT, 0, 0, 2},
            {SQL_FETCH_LAST, 0, 0, 5},
            {SQL_FETCH_NEXT, 0, SQL_NOTFOUND, 0},  // past the end: the position stays on 5
            {SQL_FETCH_PREVIOUS, 0, 0, 4},
            {SQL_FETCH_FIRST, 0, 0, 1},
            {SQL_FETCH_PREVIOUS, 0, SQL_NOTFOUND, 0},
            {SQL_FETCH_CURRENT, 0, 0, 1},
            {SQL_FETCH_ABSOLUTE, 3, 0, 3},
            {SQL_FETCH_ABSOLUTE, 0, SQL_NOTFOUND, 0},
            {SQL_FETCH_ABSOLUTE, 6, SQL_NOTFOUND, 0},
            {SQL_FETCH_ABSOLUTE, -1, SQL_NOTFOUND, 0},
            {SQL_FETCH_CURRENT, 0, 0, 3},
            {SQL_FETCH_RELATIVE, 2, 0, 5},
            {SQL_FETCH_RELATIVE, -4, 0, 1},
            {SQL_FETCH_RELATIVE, 0, 0, 1},
            {SQL_FETCH_RELATIVE, -1, SQL_NOTFOUND, 0},
            {SQL_FETCH_RELATIVE, 5, SQL_NOTFOUND, 0},
            {SQL_FETCH_ABSOLUTE, 5, 0, 5},
        };
        for (size_t i = 0; i < std::size(steps); ++i) {
            const FetchStep& s = steps[i];
            int32_t rowid = 0;
            int16_t n = -1;
            int32_t rc = sql_fetch_scroll("dcurs", s.direction, s.value,
                                          {sql_integer(&rowid), sql_smallint(&n)});
            EXPECT_EQ(rc, s.code) << "step " << i;
            if (s.code == 0) {
                EXPECT_EQ(n, s.n) << "step " << i;
                EXPECT_GT(rowid, 0);
            } else {
                EXPECT_EQ(n, -1) << "step " << i << ": a failed fetch leaves the variables alone";
            }
        }
        EXPECT_EQ(sql_close_cursor("dcurs"), 0);
    }
}

TEST_F(SqlCursor, SnapshotStaysWhileItsTableIsUpdated) {
    ASSERT_EQ(sql_declare_cursor("gcurs", " select rowid , * from hits order by n", false), 0);
    ASSERT_EQ(sql_open_cursor("gcurs"), 0);
    int seen = 0;
    int32_t rowid;
    char app[13];
    int16_t n;
    while (sql_fetch_next("gcurs", {sql_integer(&rowid), sql_char(app, 12), sql_smallint(&n)}) ==
           0) {
        ++seen;
        EXPECT_STREQ(app, "A           ");
        EXPECT_EQ(n, seen);
        ASSERT_EQ(sql_execute_text(" update hits set application = \"HIT\" where hits . rowid = ?",
                                   {sql_in_integer(rowid)}),
                  0)
            << sql_comm_area.message;
        ASSERT_EQ(sql_execute_text("insert into hits values ( 'NEW' , 9 )"), 0);
    }
    EXPECT_EQ(sql_comm_area.code, SQL_NOTFOUND);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(Count("hits where application = 'HIT'"), 5);
    // Reopening takes a new snapshot.
    ASSERT_EQ(sql_open_cursor("gcurs"), 0);
    ASSERT_EQ(
        sql_fetch_scroll("gcurs", SQL_FETCH_LAST, 0, {sql_integer(&rowid), sql_char(app, 12)}), 0);
    EXPECT_STREQ(app, "NEW         ");
}

TEST_F(SqlCursor, InputsEmptyResultsAndCursorErrors) {
    ASSERT_EQ(sql_declare_cursor("c", "select n from hits where n > ? order by n", true), 0);
    int16_t n = 0, limit = 3;
    ASSERT_EQ(sql_open_cursor("c", {sql_in_smallint(limit)}), 0);
    ASSERT_EQ(sql_fetch_scroll("c", SQL_FETCH_FIRST, 0, {sql_smallint(&n)}), 0);
    EXPECT_EQ(n, 4);
    limit = 9;
    ASSERT_EQ(sql_open_cursor("c", {sql_in_smallint(limit)}), 0);  // an open cursor is reopened
    for (int d : {SQL_FETCH_NEXT, SQL_FETCH_FIRST, SQL_FETCH_LAST, SQL_FETCH_CURRENT}) {
        EXPECT_EQ(sql_fetch_scroll("c", d, 0, {sql_smallint(&n)}), SQL_NOTFOUND);
    }
    EXPECT_EQ(sql_close_cursor("c"), 0);
    EXPECT_EQ(sql_fetch_next("c", {sql_smallint(&n)}), SQL_ERR_CURSOR_NOT_OPEN);
    EXPECT_EQ(sql_close_cursor("c"), 0);  // closing a closed cursor is harmless
    EXPECT_EQ(sql_open_cursor("c"), SQL_ERR_HOST_COUNT);
    EXPECT_EQ(sql_fetch_next("c", {sql_smallint(&n)}), SQL_ERR_CURSOR_NOT_OPEN);

    EXPECT_EQ(sql_open_cursor("notecurs"), SQL_ERR_NOT_DECLARED);
    EXPECT_EQ(sql_close_cursor("notecurs"), SQL_ERR_NOT_DECLARED);
    EXPECT_EQ(sql_fetch_next("notecurs", {}), SQL_ERR_NOT_DECLARED);
    EXPECT_EQ(sql_declare_cursor("bad", "select * from nowhere", true), SQL_ERR_NO_TABLE);
    EXPECT_EQ(sql_declare_cursor("bad", "delete from hits", true), SQL_ERR_SYNTAX);
    // A cursor takes one statement; what follows a ";" is refused, never dropped or run.
    EXPECT_EQ(sql_declare_cursor("bad", "select n from hits ; delete from hits", true),
              SQL_ERR_SYNTAX);
    EXPECT_EQ(Count("hits"), 5);
    EXPECT_EQ(Count("hits"), 5);
}

}  // namespace
