// Several programs writing audit records and notes into one database at the same time:
// every row arrives and every note head gets its own serial number.
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "unit/child_processes.h"
#include "unit/sql/sql_test_db.h"

namespace {

using SqlConcurrency = SqlTestDb;

// The child's work: its own connection, one statement per record as the program does.
int InsertRows(int writer, int rows) {
    if (sql_execute_text(" database tarvello") != 0) return 10;
    for (int i = 0; i < rows; ++i) {
        int32_t user = writer;
        std::string text = "w" + std::to_string(writer) + " r" + std::to_string(i);
        if (sql_execute_text(
                " insert into audit_trail values ( ? , ? , ? , ? , ? , ? )",
                {sql_in_integer(user), sql_in_char("01/15/92"), sql_in_char("09:30am"),
                 sql_in_char("VIEW"), sql_in_char("QZI01"), sql_in_char(text.c_str())}) != 0) {
            return 11;
        }
        if (sql_execute_text(
                " insert into note_head values ( 0 , ? , ? , ? )",
                {sql_in_char("ARCH0001VOL"), sql_in_char(text.c_str()), sql_in_smallint(1)}) != 0 ||
            sql_comm_area.errd[1] <= 0) {
            return 12;
        }
    }
    sql_close_database();
    return 0;
}

TEST_F(SqlConcurrency, SimultaneousWritersLoseNothing) {
    MakeDatabase(ReadSchemaFile());
    const int writers = 6, rows = 40;
    std::vector<int> ids;
    for (int w = 1; w <= writers; ++w) ids.push_back(w);
    RunInProcesses(ids, [&](int w) { return InsertRows(w, rows); });
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0);
    EXPECT_EQ(Count("audit_trail"), writers * rows);
    EXPECT_EQ(Count("note_head"), writers * rows);
    int32_t distinct = 0, top = 0;
    ASSERT_EQ(
        sql_select_into("select count ( distinct note_seq ) , max ( note_seq ) from note_head", {},
                        {sql_integer(&distinct), sql_integer(&top)}),
        0);
    EXPECT_EQ(distinct, writers * rows);
    EXPECT_EQ(top, writers * rows);
    for (int w = 1; w <= writers; ++w) {
        EXPECT_EQ(Count("audit_trail where user_seq = " + std::to_string(w)), rows);
    }
}

}  // namespace
