// BEGIN, COMMIT and ROLLBACK WORK: what a transaction keeps, what it undoes, and that another
// program cannot write between its look and its write.
#include <sys/wait.h>
#include <unistd.h>

#include "unit/child_processes.h"
#include "unit/sql/sql_test_db.h"

namespace {

const char* kSchema =
    "CREATE TABLE head (note_seq SERIAL NOT NULL PRIMARY KEY, label CHAR(11) NOT NULL);"
    "CREATE TABLE tail (note_seq INTEGER NOT NULL, v SMALLINT);";

using SqlTransaction = SqlTestDb;

TEST_F(SqlTransaction, CommitKeepsRollbackAndCloseUndo) {
    Open(kSchema);
    Exec(" begin work");
    Exec(" insert into head values ( 0 , \"A\" )");
    EXPECT_EQ(sql_comm_area.errd[1], 1);  // numbered inside the transaction too
    Exec(" insert into tail values ( 1 , 1 )");
    Exec(" commit work");
    EXPECT_EQ(Count("head"), 1);

    Exec(" begin work");
    Exec(" insert into head values ( 0 , \"B\" )");
    Exec(" delete from tail");
    Exec(" rollback work");
    EXPECT_EQ(Count("head"), 1);
    EXPECT_EQ(Count("tail"), 1);

    // A failing statement inside undoes itself only; the transaction goes on.
    Exec(" begin work");
    Exec(" insert into tail values ( 1 , 2 )");
    EXPECT_EQ(sql_execute_text(" insert into tail values ( 1 , 99999 )"), SQL_ERR_SMALLINT_RANGE);
    // Cursors and temporary tables work inside it.
    ASSERT_EQ(sql_declare_cursor("c", " select v from tail order by v", true), 0);
    ASSERT_EQ(sql_open_cursor("c"), 0) << sql_comm_area.message;
    int16_t v = 0;
    EXPECT_EQ(sql_fetch_scroll("c", SQL_FETCH_LAST, 0, {sql_smallint(&v)}), 0);
    EXPECT_EQ(v, 2);
    Exec(" commit work");
    EXPECT_EQ(Count("tail"), 2);

    // A program that ends inside a transaction leaves nothing of it.
    Exec(" begin work");
    Exec(" delete from tail");
    sql_close_database();
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0);
    EXPECT_EQ(Count("tail"), 2);
}

TEST_F(SqlTransaction, StatementsOutOfPlace) {
    Open(kSchema);
    EXPECT_EQ(sql_execute_text(" commit work"), SQL_ERR_NOT_IN_TRANSACTION);
    EXPECT_EQ(sql_execute_text(" rollback work"), SQL_ERR_NOT_IN_TRANSACTION);
    Exec(" begin work");
    EXPECT_EQ(sql_execute_text(" begin work"), SQL_ERR_IN_TRANSACTION);
    Exec(" COMMIT WORK");
    EXPECT_EQ(sql_execute_text(" begin"), SQL_ERR_SYNTAX);  // BEGIN needs its WORK
}

// Two programs each look for a head and insert one when there is none, inside a
// transaction: the second waits until the first has committed, sees its head, and adds
// only its own tail row under it.
int LookThenInsert(int writer) {
    if (sql_execute_text(" database tarvello") != 0) return 10;
    if (sql_execute_text(" begin work") != 0) return 11;
    int32_t seq = 0;
    int32_t rc = sql_select_into(" select note_seq from head where label = \"DOC\"", {},
                                 {sql_integer(&seq)});
    if (rc == SQL_NOTFOUND) {
        usleep(200 * 1000);  // the other program tries to write meanwhile
        if (sql_execute_text(" insert into head values ( 0 , \"DOC\" )") != 0) return 12;
        seq = sql_comm_area.errd[1];
    } else if (rc != 0) {
        return 13;
    }
    int16_t v = int16_t(writer);
    if (sql_execute_text(" insert into tail values ( ? , ? )",
                         {sql_in_integer(seq), sql_in_smallint(v)}) != 0)
        return 14;
    if (sql_execute_text(" commit work") != 0) return 15;
    sql_close_database();
    return 0;
}

TEST_F(SqlTransaction, LookAndWriteAreOneStepForOtherPrograms) {
    MakeDatabase(kSchema);
    RunInProcesses({1, 2}, LookThenInsert);
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0);
    EXPECT_EQ(Count("head"), 1);
    EXPECT_EQ(Count("tail where note_seq = 1"), 2);
}

}  // namespace

namespace {

// Another program's connection, writing while the snapshot is open.
void OtherProgramInserts(const std::filesystem::path& db_path, int seq) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db_path.c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 5000);
    std::string sql =
        "INSERT INTO head (note_seq, label) VALUES (" + std::to_string(seq) + ", 'X')";
    EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
}

TEST_F(SqlTransaction, ASnapshotReadsOneStateAndEndsBeforeAWrite) {
    Open(kSchema);
    Exec(" insert into head values ( 0 , \"A\" )");
    ASSERT_EQ(sql_begin_snapshot(), 0) << sql_comm_area.message;
    EXPECT_EQ(sql_begin_snapshot(), 0);  // one already open: nothing more
    OtherProgramInserts(dir / "tarvello.db", 100);
    EXPECT_EQ(Count("head"), 1);  // the state at the start
    // Temporary tables are written inside it and kept.
    Exec(" select * from head into temp marks");
    Exec(" update marks set label = \"HIT\"");
    EXPECT_EQ(Count("marks"), 1);
    EXPECT_EQ(Count("head"), 1);
    ASSERT_EQ(sql_end_snapshot(), 0);
    EXPECT_EQ(Count("head"), 2);
    EXPECT_EQ(Count("marks"), 1);

    // A write to the database file ends the snapshot first: it sees and keeps the newest rows.
    ASSERT_EQ(sql_begin_snapshot(), 0);
    OtherProgramInserts(dir / "tarvello.db", 200);
    EXPECT_EQ(Count("head"), 2);
    Exec(" insert into head values ( 0 , \"D\" )");
    EXPECT_EQ(Count("head"), 4);
    EXPECT_EQ(sql_end_snapshot(), 0);
    EXPECT_EQ(Count("head"), 4);
    // So does BEGIN WORK; inside a transaction a snapshot changes nothing.
    ASSERT_EQ(sql_begin_snapshot(), 0);
    Exec(" begin work");
    EXPECT_EQ(sql_begin_snapshot(), 0);
    Exec(" insert into head values ( 0 , \"E\" )");
    EXPECT_EQ(sql_end_snapshot(), 0);
    Exec(" commit work");
    EXPECT_EQ(Count("head"), 5);
}

}  // namespace
