// Cursors over the hit table (a temporary table read row by row): the order of every kind
// of ORDER BY is the engine's own, ties and NULLs included, and the cursor stays the
// snapshot taken at OPEN while its table is marked, emptied, added to and dropped.
#include <string>
#include <vector>

#include "unit/sql/sql_test_db.h"

namespace {

// Ties, NULLs, negative and fractional amounts, a text in a number column, whole numbers
// too large for a double to hold exactly.
const char* const kDocs =
    "CREATE TABLE docs (application CHAR(12), amount DECIMAL(15,2), n SMALLINT, day DATE, name "
    "CHAR(10),"
    " big INTEGER, code DECIMAL(5,0), label CHAR(20), folded CHAR(5) COLLATE NOCASE);"
    "INSERT INTO docs VALUES ('QZI01', 10, 3, 33000, 'delta', 9007199254740993, 5, 'ABCDEFGHIJ', "
    "'b'),"
    " ('QZI01', -2.5, 1, 33001, 'alpha', 9007199254740992, 'x', 'ABCDEFGH', 'A'),"
    " ('QZI01', 10, 2, NULL, 'Beta', 1, 5, 'ABCDEFGHIA', 'a'),"
    " ('QZI01', NULL, 2, 33000, NULL, -9007199254740993, 1, NULL, 'B'),"
    " ('QZI01', 0.1, 5, 33002, 'alpha', 2, NULL, '', 'c'),"
    " ('QZI01', 10, 3, 33001, 'gamma', 9007199254740993, 2.5, 'ABCDEFGHIJ', NULL),"
    " ('QZI01', NULL, 4, 33003, 'alpha ', NULL, 5, 'ABCDEFG' || char(0), 'C'),"
    " ('QZI01', 7, 1, 33000, '', 3, 'x', 'ABCDEFG', 'a');";

class SqlKeyedCursor : public SqlTestDb {
protected:
    void SetUp() override {
        SqlTestDb::SetUp();
        Open(kDocs);
        // The hit table as INTO TEMP makes it, with the one column compared without regard to
        // case (which INTO TEMP would not carry over).
        Exec(
            "create temp table hittable ( application char ( 12 ) , amount decimal ( 15 , 2 ) , n "
            "smallint ,"
            " day date , name char ( 10 ) , big integer , code decimal ( 5 , 0 ) , label char ( 20 "
            ") ,"
            " folded char ( 5 ) collate nocase )");
        Exec("insert into hittable select * from docs");
    }

    // Every row of the open cursor `name` as "rowid:n", read with FETCH NEXT.
    std::vector<std::string> ReadAll(const char* name) {
        std::vector<std::string> rows;
        int32_t rowid = 0;
        int16_t n = 0;
        while (sql_fetch_next(name, {sql_integer(&rowid), sql_smallint(&n)}) == 0) {
            rows.push_back(std::to_string(rowid) + ":" + std::to_string(n));
        }
        EXPECT_EQ(sql_comm_area.code, SQL_NOTFOUND) << sql_comm_area.message;
        return rows;
    }
};

TEST_F(SqlKeyedCursor, OrderIsTheEnginesOrder) {
    // The same rows under the same row ids in the database file, where the cursor copies the
    // engine's sorted result, and in the hit table.
    const char* const orders[] = {
        "amount",
        "amount desc",
        "amount , day desc",
        "day desc , amount",
        "n , amount , day",
        "big",
        "big desc , n",
        "name",
        "name desc , n",
        "n , amount , day , name",
        "amount * -1 , n",
        "abs ( n - 3 ) , big",
        "n desc , hittable . amount",
        "code , n",
        "code desc , big desc",
        "label",
        "label desc",
        "name desc",
        "hittable . name",
        "folded",
        "folded desc",
    };
    for (const char* order : orders) {
        std::string by = order;
        std::string docs_by = by;
        size_t q = docs_by.find("hittable .");
        if (q != std::string::npos) docs_by.replace(q, 8, "docs");
        ASSERT_EQ(
            sql_declare_cursor("expected", " select rowid , n from docs order by " + docs_by, true),
            0)
            << order;
        ASSERT_EQ(
            sql_declare_cursor("dcurs", " select rowid , n from hittable order by " + by, true), 0)
            << order;
        ASSERT_EQ(sql_open_cursor("expected"), 0) << order;
        ASSERT_EQ(sql_open_cursor("dcurs"), 0) << order << ": " << sql_comm_area.message;
        std::vector<std::string> want = ReadAll("expected");
        EXPECT_EQ(want.size(), 8u) << order;
        EXPECT_EQ(ReadAll("dcurs"), want) << order;
    }
    // A condition with an input, and no ORDER BY at all.
    int16_t low = 2;
    ASSERT_EQ(
        sql_declare_cursor(
            "dcurs", " select rowid , n from hittable where n > ? order by amount desc", true),
        0);
    ASSERT_EQ(sql_open_cursor("dcurs", {sql_in_smallint(low)}), 0);
    EXPECT_EQ(ReadAll("dcurs"), (std::vector<std::string>{"1:3", "6:3", "5:5", "7:4"}));
    ASSERT_EQ(sql_declare_cursor("dcurs",
                                 " select rowid , n from hittable where name matches \"a*\"", true),
              0);
    ASSERT_EQ(sql_open_cursor("dcurs"), 0);
    EXPECT_EQ(ReadAll("dcurs"), (std::vector<std::string>{"2:1", "5:5", "7:4"}));
}

TEST_F(SqlKeyedCursor, SnapshotHoldsWhileTheHitTableIsMarkedEmptiedAndDropped) {
    ASSERT_EQ(
        sql_declare_cursor("dcurs", " select rowid , * from hittable order by amount , n", true),
        0);
    ASSERT_EQ(sql_open_cursor("dcurs"), 0);
    auto row = [](int32_t position) {
        int32_t rowid = 0, day = 0;
        int16_t n = 0;
        char app[13], name[11];
        sql_decimal amount;
        int32_t rc = sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, position,
                                      {sql_integer(&rowid), sql_char(app, 12), sql_dec(&amount),
                                       sql_smallint(&n), sql_date(&day), sql_char(name, 10)});
        if (rc != 0) return std::to_string(rc);
        return std::to_string(rowid) + " " + app + " " +
               (amount.is_null ? "null" : std::to_string(amount.units)) + " " + std::to_string(n) +
               " " + std::to_string(day) + " [" + name + "]";
    };
    std::vector<std::string> at_open;
    for (int32_t p = 0; p <= 9; ++p) at_open.push_back(row(p));
    EXPECT_EQ(at_open[0], "100");
    EXPECT_EQ(at_open[1], at_open[1].substr(0, 2) + "QZI01        null 2 33000 []");
    EXPECT_EQ(at_open[9], "100");

    auto expect_unchanged = [&](const char* after) {
        for (int32_t p = 0; p <= 9; ++p)
            EXPECT_EQ(row(p), at_open[static_cast<size_t>(p)]) << after << ", row " << p;
    };
    const char* const changes[] = {
        " update hittable set application = \"BATCH\" where hittable . rowid = 5",
        " update hittable set application = \"QZI01X\"",
        " delete from hittable where n = 3",
        " insert into hittable select * from docs",
        " update hittable set amount = 99 , n = 9",
        " delete from hittable",
        " drop table hittable",
    };
    for (const char* change : changes) {
        Exec(change);
        expect_unchanged(change);
    }
    // The other directions after the table is gone.
    int32_t rowid = 0;
    ASSERT_EQ(sql_fetch_scroll("dcurs", SQL_FETCH_LAST, 0, {sql_integer(&rowid)}), 0);
    EXPECT_EQ(sql_fetch_scroll("dcurs", SQL_FETCH_NEXT, 0, {sql_integer(&rowid)}), SQL_NOTFOUND);
    ASSERT_EQ(sql_fetch_scroll("dcurs", SQL_FETCH_RELATIVE, -7, {sql_integer(&rowid)}), 0);
    EXPECT_EQ(std::to_string(rowid), at_open[1].substr(0, 1));
    EXPECT_EQ(sql_fetch_scroll("dcurs", SQL_FETCH_PREVIOUS, 0, {sql_integer(&rowid)}),
              SQL_NOTFOUND);
    EXPECT_EQ(sql_close_cursor("dcurs"), 0);

    // A new hit table under the same name, and the cursor opened on it again.
    Exec("select * from docs where n = 1 into temp hittable");
    ASSERT_EQ(sql_open_cursor("dcurs"), 0) << sql_comm_area.message;
    EXPECT_EQ(row(1).substr(0, 19), "1 QZI01        -250");
    EXPECT_EQ(row(3), "100");
    Exec(" update hittable set application = \"BATCH\"");
    EXPECT_EQ(Count("hittable where application = 'BATCH'"), 2);
    EXPECT_EQ(row(2).substr(0, 14), "2 QZI01       ");
}

struct OtherQuery {
    const char* text;
    std::vector<std::string> rows;  // "first:second" of each row
};

TEST_F(SqlKeyedCursor, QueriesThatAreNotRowByRowStillWork) {
    Exec("select rowid , n , name from hittable where n < 3 into temp picked");
    const OtherQuery queries[] = {
        {"select unique n , n from hittable order by n desc", {"5:5", "4:4", "3:3", "2:2", "1:1"}},
        {"select count ( * ) , max ( n ) from hittable", {"8:5"}},
        {"select n , count ( * ) from hittable group by n having count ( * ) > 1",
         {"1:2", "2:2", "3:2"}},
        {"select h . rowid , h . n from hittable h where h . n = 4", {"7:4"}},
        {"select p . rowid , hittable . n from picked p , hittable where p . rowid = hittable . "
         "rowid and p . n = 1"
         " order by 1",
         {"2:1", "8:1"}},
        {"select rowid , n from hittable order by 2 desc , 1 limit 2", {"5:5", "7:4"}},
        // The copied column named rowid is that column, not the row's own id.
        {"select rowid , n from picked order by name desc , n", {"2:1", "3:2", "8:1", "4:2"}},
    };
    for (const OtherQuery& q : queries) {
        ASSERT_EQ(sql_declare_cursor("c", q.text, true), 0)
            << q.text << ": " << sql_comm_area.message;
        ASSERT_EQ(sql_open_cursor("c"), 0) << q.text << ": " << sql_comm_area.message;
        std::vector<std::string> rows;
        int32_t a = 0, b = 0;
        while (sql_fetch_next("c", {sql_integer(&a), sql_integer(&b)}) == 0) {
            rows.push_back(std::to_string(a) + ":" + std::to_string(b));
        }
        EXPECT_EQ(rows, q.rows) << q.text;
        EXPECT_EQ(sql_close_cursor("c"), 0);
    }
    // A value made when it is read is made once, at OPEN: fetched again it is the same.
    ASSERT_EQ(sql_declare_cursor("c", "select rowid , random ( ) from hittable order by n", true),
              0);
    ASSERT_EQ(sql_open_cursor("c"), 0);
    int32_t id = 0;
    char first[21], again[21];
    ASSERT_EQ(sql_fetch_scroll("c", SQL_FETCH_ABSOLUTE, 3, {sql_integer(&id), sql_char(first, 20)}),
              0);
    ASSERT_EQ(sql_fetch_scroll("c", SQL_FETCH_LAST, 0, {sql_integer(&id), sql_char(again, 20)}), 0);
    ASSERT_EQ(sql_fetch_scroll("c", SQL_FETCH_ABSOLUTE, 3, {sql_integer(&id), sql_char(again, 20)}),
              0);
    EXPECT_STREQ(first, again);
}

}  // namespace
