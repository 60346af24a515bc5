// CONSTRUCT on a form: editing the fields, the WHERE text it gives, field errors, the
// length limit, Ctrl-C and help; and the texts it gives run through the SQL client
// against a small table, where typed quotes, semicolons and comment markers are only
// ever searched for.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dos/dos.h"
#include "screen_test_fixture.h"
#include "sql/sql.h"

namespace fs = std::filesystem;

namespace {

const char* const query_form =
    "[form]\n"
    "rows = 8\n"
    "columns = 78\n"
    "help = 7\n"
    "[screen]\n"
    "  Number: [f1      ]\n"
    "  Name:   [f2                  ]\n"
    "  Date:   [f3      ]\n"
    "[end]\n"
    "[fields]\n"
    "f1 = id INTEGER\n"
    "f2 = name CHAR(20)\n"
    "f3 = day DATE\n";

const std::vector<construct_column> columns = {
    {"t.id", "id"}, {"t.name", "name"}, {"t.day", "day"}};

class FglConstructTest : public FglScreenTest {
protected:
    fs::path root;
    fgl_char<200> where = "1= 1";

    void SetUp() override {
        FglScreenTest::SetUp();
        root = fs::temp_directory_path() / ("fglscreen_qbe_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "QZ" / "FRM");
        std::ofstream(root / "QZ" / "FRM" / "TQBE") << query_form;
        std::ofstream(root / "QZ" / "FRM" / "T.HLP") << ".7\nType criteria, then F10.\n";
        std::ofstream(root / "drives.conf") << "C: " << root.string() << "\n";
        ASSERT_EQ(dos_init((root / "drives.conf").c_str()), 0) << dos_last_error();
        opt_accept_key(scr_key_f10);
        opt_help_file("\\QZ\\FRM\\T.HLP");
        opt_message_line(scr_last());
        opt_defer_interrupt();
        ASSERT_EQ(
            win_open_form("q", 2, 2, "\\QZ\\FRM\\TQBE", {.border = true, .colour = scr_yellow}), 0)
            << scr_last_error();
    }
    void TearDown() override {
        sql_close_database();
        fs::remove_all(root);
        FglScreenTest::TearDown();
    }
    std::string Where() const { return std::string(where.clipped().s); }
};

}  // namespace

TEST_F(FglConstructTest, KeysOnTheFormGiveTheWhereText) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;  // ASCII keys are written as their code
        const char* where;
    } cases[] = {
        {"nothing entered", {k_f10}, " 1=1"},
        {"two fields",
         {'1', '2', k_tab, 's', 'm', '*', k_f10},
         "(t.id = 12) and (t.name matches \"sm*\")"},
        {"Enter and Down move on, Up and Shift-Tab back",
         {k_enter, k_down, '1', '/', '3', '1', '/', '9', '2', k_up, 'x', k_shift_tab, '>', '3',
          k_f10},
         "(t.id > 3) and (t.name = \"x\") and (t.day = 33633)"},
        {"Tab wraps to the first field", {k_tab, k_tab, k_tab, '7', k_f10}, "(t.id = 7)"},
        {"editing keys",
         {'1', '2', '3', k_left, k_bs, k_end, '9', k_home, k_del, k_ins, '4', k_f10},
         "(t.id = 439)"},
    };
    for (const Case& c : cases) {
        where = "1= 1";
        for (uint16_t k : c.keys) Press({k});
        ASSERT_EQ(scr_construct(where, columns), 0) << c.what;
        EXPECT_EQ(Where(), c.where) << c.what;
        EXPECT_EQ(int_flag, 0) << c.what;
    }
    // the fields are cleared when a new CONSTRUCT starts, and show what was typed after it
    EXPECT_EQ(Row(2).substr(1, 20), "  Number: [439     ]");
    Press({k_f10});
    scr_construct(where, columns);
    EXPECT_EQ(RowAtWait(display.rows_at_wait.size() - 1, 2).substr(1, 20), "  Number: [        ]");
}

TEST_F(FglConstructTest, BadInputShowsTheFieldErrorAndTheFieldIsEditedAgain) {
    PressText("12a");
    Press({k_tab, 'b', k_f10});
    size_t error_wait = display.keys.size();  // the wait after the refused F10
    Press({k_bs, k_f10});
    ASSERT_EQ(scr_construct(where, columns), 0);
    EXPECT_EQ(RowAtWait(error_wait, 25), "Enter a whole number.");
    EXPECT_EQ(Where(), "(t.id = 12) and (t.name = \"b\")");  // Backspace went to field 1
    EXPECT_EQ(Row(25), "");  // the error line is cleared by the next key
}

TEST_F(FglConstructTest, AConditionLongerThanTheTargetIsRefusedNotCut) {
    PressText(std::string(1, '\t') + std::string(190, 'a'));
    Press({k_f10});
    size_t refused = display.keys.size();
    Press({k_ctrl_c});
    ASSERT_EQ(scr_construct(where, columns), 0);
    EXPECT_NE(RowAtWait(refused, 25).find("at most 200 fit"), std::string::npos)
        << RowAtWait(refused, 25);
    EXPECT_EQ(int_flag, 1);
    EXPECT_EQ(Where(), "1= 1");  // the target is left as it was
}

TEST_F(FglConstructTest, CtrlCInterruptsAndF1ShowsTheFormsHelp) {
    Press({'5', k_f1, k_esc, k_ctrl_c});
    ASSERT_EQ(scr_construct(where, columns), 0);
    EXPECT_EQ(int_flag, 1);
    EXPECT_EQ(Where(), "1= 1");
    EXPECT_EQ(RowAtWait(2, 2).substr(0, 26), "\xB3 Type criteria, then F10.");
    EXPECT_EQ(RowAtWait(3, 2).substr(1, 20),
              "  Number: [5       ]");  // the form is back after the help
}

TEST_F(FglConstructTest, FieldsTheFormLacksAreAnError) {
    EXPECT_EQ(scr_construct(where, {{"t.x", "nosuch"}}), scr_err_no_field);
    win_open("plain", 15, 2, 3, 10);
    EXPECT_EQ(scr_construct(where, columns), scr_err_no_field);
}

// The WHERE text goes into a statement the way the search builds it, glued to "AND ...",
// and runs through the SQL client: hostile values are found literally or not at all.
TEST_F(FglConstructTest, HostileInputIsOnlyEverSearchedFor) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root / "tarvello.db").c_str(), &db), SQLITE_OK);
        const char* schema =
            "create table t (id INTEGER, name CHAR(20), day DATE, seq SMALLINT);"
            "insert into t values (1, 'smith', 33633, 1);"
            "insert into t values (2, 'x\" or 1=1 --', 33634, 1);"
            "insert into t values (3, 'a''; drop table t', 33635, 1);"
            "insert into t values (4, '{ x', 33636, 1);";
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    setenv("DBPATH", root.c_str(), 1);
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0) << sql_comm_area.message;
    struct Case {
        const char* name_field;
        int rows;
    } cases[] = {
        {"smith", 1},
        {"x\" or 1=1 --", 1},
        {"a'; drop table t", 1},
        {"a\"; drop table t; --", 0},
        {"' or ''='", 0},
        {"{ x", 1},
        {"*\" or \"1\"=\"1", 0},
        {"=*", 0},
        {"sm?th", 1},  // a "?" inside a value is never taken for a placeholder
        {"=sm?th", 0},
        {"*", 4},
    };
    for (const Case& c : cases) {
        where = "1= 1";
        Press({k_tab});
        PressText(c.name_field);
        Press({k_f10});
        ASSERT_EQ(scr_construct(where, columns), 0) << c.name_field;
        int32_t count = -1;
        std::string statement =
            " select count ( * ) from t where " + Where() + "AND t.seq = " + "     1";
        ASSERT_EQ(sql_select_into(statement, {}, {sql_integer(&count)}), 0)
            << statement << ": " << sql_comm_area.message;
        EXPECT_EQ(count, c.rows) << c.name_field;
    }
    int32_t all = -1;
    ASSERT_EQ(sql_select_into(" select count ( * ) from t", {}, {sql_integer(&all)}), 0);
    EXPECT_EQ(all, 4);
}
