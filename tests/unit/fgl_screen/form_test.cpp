// Form files: the format's errors, loading through the DOS layer, and the installed
// query forms with the fields and layout the query screen needs.
#include <filesystem>
#include <fstream>

#include "dos/dos.h"
#include "screen_test_fixture.h"

namespace fs = std::filesystem;

namespace {

// The tag after each '[' ties a place in the layout to its line in [fields], and the distance
// between the brackets is the width on screen: "[as  ]" gives 4 columns. Only three of the six
// rows have a layout line; the others stay blank.
const char* const good_form =
    "[form]\n"
    "rows = 6\n"
    "columns = 40\n"
    "[screen]\n"
    "  Seq [as  ]\n"
    "\n"
    "  Name: [f1        ]  When: [f2      ]\n"
    "[end]\n"
    "[fields]\n"
    "as = app_seq SMALLINT\n"
    "f1 = name CHAR(10)\n"
    "f2 = when DATE\n";

// A C: drive in a fresh directory, with the installed tree or a form of the test's own.
class FglFormTest : public FglScreenTest {
protected:
    // Holds the drive table and the test's own forms. The process id in its name keeps test
    // processes that run at the same time apart.
    fs::path root;
    void SetUp() override {
        FglScreenTest::SetUp();
        root = fs::temp_directory_path() / ("fglscreen_form_" + std::to_string(::getpid()));
        // A directory left by an earlier process with the same id would bring old forms into the
        // test.
        fs::remove_all(root);
        // The directories are in lower case while the tests open \QZ\FRM, so on a case-sensitive
        // file system the forms are found only if the DOS layer ignores case.
        fs::create_directories(root / "qz" / "frm");
    }
    void TearDown() override {
        fs::remove_all(root);
        FglScreenTest::TearDown();
    }
    // Makes dir the C: drive. The table itself is written under root even when dir is the
    // installed tree, so that tree is only read.
    void UseDrive(const fs::path& dir) {
        fs::path table = root / "drives.conf";
        std::ofstream(table) << "C: " << dir.string() << "\n";
        ASSERT_EQ(dos_init(table.c_str()), 0) << dos_last_error();
    }
    // Replaces the one test form, so a later call in the same test changes what the next open
    // reads. Binary mode writes the line ends exactly as given.
    void WriteForm(const std::string& text) {
        std::ofstream(root / "qz" / "frm" / "TESTQBE", std::ios::binary) << text;
    }
};

}  // namespace

TEST_F(FglFormTest, MalformedFormsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "no [screen]"},
        {"[screen]\n[a ]\n", "no [end]"},
        {"[screen]\n[a \n[end]\n[fields]\na = x CHAR(1)\n",
         "line 2: a field without its closing ']'"},
        {"[screen]\n[a ] ]\n[end]\n[fields]\na = x CHAR(1)\n", "line 2: a ']' without"},
        {"[screen]\n[ a]\n[end]\n[fields]\na = x CHAR(1)\n", "right after its '['"},
        {"[screen]\n[a ][a ]\n[end]\n[fields]\na = x CHAR(1)\n", "used twice"},
        {"[screen]\n[a ]\n[end]\n", "has no line in [fields]"},
        {"[screen]\n[a ]\n[end]\n[fields]\na = x CHAR(1)\nb = y DATE\n", "not in the layout"},
        {"[screen]\n[a ]\n[end]\n[fields]\na = x VARCHAR(3)\n", "unknown column type"},
        {"[screen]\n[a ]\n[end]\n[fields]\na = x DECIMAL(5,6)\n", "DECIMAL needs"},
        {"[screen]\n[a ]\n[end]\n[fields]\na = x CHAR(0)\n", "CHAR needs"},
        {"[form]\nrows = 40\n[screen]\n[a ]\n[end]\n[fields]\na = x DATE\n", "rows must be"},
        {"[form]\ncolumns = 3\n[screen]\n[a    ]\n[end]\n[fields]\na = x DATE\n",
         "larger than rows x columns"},
        {"[form]\ncolour = red\n", "unknown key"},
        {"stray\n", "outside a section"},
    };
    for (const Case& c : cases) {
        form_file f;
        std::string error;
        // Every malformed form gives the same code, so only the message check below shows that it
        // was refused for the intended reason.
        EXPECT_EQ(form_parse(c.text, f, error), scr_err_form_bad) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

// 32767 is the largest value for both the help number and the CHAR length, and 32768 is refused
// for both. CHAR(000001) is refused although its value is 1, so the digits are limited as well as
// the value.
TEST_F(FglFormTest, SizesAndHelpNumbersTakeTheirWholeRange) {
    struct Case {
        const char* help;
        const char* type;
        bool ok;
    } cases[] = {
        {"1", "CHAR(1)", true},      {"32767", "CHAR(32767)", true}, {"10000", "CHAR(12345)", true},
        {"32768", "CHAR(1)", false}, {"1", "CHAR(32768)", false},    {"1", "CHAR(000001)", false},
    };
    for (const Case& c : cases) {
        std::string text = std::string("[form]\nhelp = ") + c.help +
                           "\n[screen]\n[a ]\n[end]\n[fields]\na = x " + c.type + "\n";
        form_file f;
        std::string error;
        EXPECT_EQ(form_parse(text, f, error), c.ok ? 0 : scr_err_form_bad)
            << c.help << " " << c.type << ": " << error;
        if (c.ok) {
            EXPECT_EQ(f.help, std::stoi(c.help));
            // substr(5) skips "CHAR(" and stoi stops at the ')', so "CHAR(12345)" is compared as
            // 12345.
            EXPECT_EQ(f.fields.at(0).type.length, std::stoi(std::string(c.type).substr(5)));
        }
    }
}

TEST_F(FglFormTest, AFormOpensItsWindowWithLayoutAndFields) {
    WriteForm(good_form);
    UseDrive(root);
    // The window's inside starts at row 2, column 2, and its border lies around that. The form's
    // first line is therefore screen row 2, its third is row 4, and substr(1) below skips the left
    // border.
    ASSERT_EQ(
        win_open_form("q", 2, 2, "\\QZ\\FRM\\TESTQBE", {.border = true, .colour = scr_yellow}), 0)
        << scr_last_error();
    win_record* w = win_current_record();
    EXPECT_EQ(w->rows, 6);
    EXPECT_EQ(w->cols, 40);
    // The layout line is 12 characters long, and 28 blanks fill it to the form's 40 columns before
    // the right border.
    EXPECT_EQ(Row(2).substr(1), "  Seq [    ]" + std::string(28, ' ') + "\xB3");
    EXPECT_EQ(Row(4).substr(1, 38), "  Name: [          ]  When: [        ]");
    // Fields are addressed by their column name, not by the layout tag, and upper or lower case
    // makes no difference. The number is set to the right of its 4 columns, while the text starts
    // at the left.
    ASSERT_EQ(scr_display_to("app_seq", 7L), 0);
    ASSERT_EQ(scr_display_to("NAME", "Smith"), 0);
    EXPECT_EQ(Row(2).substr(1, 12), "  Seq [   7]");
    EXPECT_EQ(Row(4).substr(1, 38), "  Name: [Smith     ]  When: [        ]");
    EXPECT_EQ(scr_display_to("nosuch", "x"), scr_err_no_field);
}

TEST_F(FglFormTest, MissingOrBadFormFileIsAnErrorOfTheOpen) {
    UseDrive(root);
    EXPECT_EQ(win_open_form("q", 2, 2, "\\QZ\\FRM\\NOSUCH"), scr_err_form_open);
    EXPECT_NE(std::string(scr_last_error()).find("\\QZ\\FRM\\NOSUCH"), std::string::npos);
    // A failed open must not leave a window registered under the name.
    EXPECT_EQ(win_find("q"), nullptr);
    // This form is found but has no [end], so the error comes from parsing and not from opening
    // the file.
    WriteForm("[screen]\n[a ]\n");
    EXPECT_EQ(win_open_form("q", 2, 2, "\\QZ\\FRM\\TESTQBE"), scr_err_form_bad);
    EXPECT_EQ(screen_status, scr_err_form_bad);
    // a form that does not fit where it is opened
    scr_reset();
    WriteForm(good_form);
    // Six rows from row 22 would reach row 27, below the bottom of the screen. The form itself is
    // good, so only its place is refused.
    EXPECT_EQ(win_open_form("q", 22, 2, "\\QZ\\FRM\\TESTQBE", {.border = true}),
              scr_err_window_fit);
}

// Each build's form: as large as the hit list's frame; app_seq for display, then every field
// column, od_label and od_date; the headings written at row i + 6, column 5 (at most 21
// characters: a CHAR(20) heading and the colon) never reach a field, and the message line
// holds the 73-character message.
TEST_F(FglFormTest, InstalledQueryFormsHoldTheQueryColumns) {
    UseDrive(fs::path(QZ_SOURCE_DIR) / "install");
    struct Build {
        const char* form;
        // Only the columns that differ between builds are listed; od_label and od_date are added
        // to the end of each list below.
        std::vector<std::string> types;
    } builds[] = {
        {"QZC04QBE", {"CHAR(35)", "CHAR(20)", "DATE"}},
        {"QZI01QBE", {"DECIMAL(15,0)", "CHAR(50)", "CHAR(15)", "DATE"}},
        {"QZC01QBE", {"CHAR(10)", "CHAR(30)", "CHAR(10)", "DATE", "CHAR(20)"}},
        {"QZI16QBE", {"DECIMAL(15,0)", "CHAR(30)", "DATE", "DATE", "DATE"}},
        {"QZC99QBE", {"CHAR(45)", "CHAR(15)", "DATE"}},
        {"QZC02QBE", {"CHAR(15)", "CHAR(30)", "CHAR(15)", "DATE"}},
        {"QZC03QBE", {"CHAR(15)", "DATE", "CHAR(30)", "DECIMAL(15,2)"}},
    };
    // Writes a parsed type the way the table above spells it, so a wrong length, precision or
    // scale shows as a difference in text. Kinds not named in the switch are written as CHAR with
    // their length.
    auto type_text = [](const form_type& t) {
        switch (t.kind) {
        case form_kind::smallint: return std::string("SMALLINT");
        case form_kind::integer: return std::string("INTEGER");
        case form_kind::date: return std::string("DATE");
        case form_kind::decimal:
            return "DECIMAL(" + std::to_string(t.precision) + "," + std::to_string(t.scale) + ")";
        default: return "CHAR(" + std::to_string(t.length) + ")";
        }
    };
    for (const Build& b : builds) {
        // Each pass opens a window under the same name, so the screen is reset first.
        scr_reset();
        std::string path = std::string("\\QZ\\FRM\\") + b.form;
        ASSERT_EQ(win_open_form("query_window", 2, 2, path.c_str(),
                                {.border = true, .colour = scr_yellow}),
                  0)
            << b.form << ": " << scr_last_error();
        // This refers to the form held by the window's record, so it is used only within this
        // pass, before the next reset.
        const form_file& f = *win_current_record()->form;
        // The query window covers the hit list's frame, which has the same place, so a second
        // query pass shows nothing of the list behind it.
        EXPECT_EQ(f.rows, 23) << b.form;
        EXPECT_EQ(f.cols, 78) << b.form;
        ASSERT_NE(f.find("app_seq"), nullptr) << b.form;
        // col is the first column inside the brackets, so col + width is the column of the closing
        // ']', which has to stay left of the description.
        EXPECT_LT(f.find("app_seq")->col + f.find("app_seq")->width, 25)
            << b.form << ": app_description at 4,25";
        std::vector<std::string> names;
        for (size_t i = 0; i < b.types.size(); ++i)
            names.push_back("field0" + std::to_string(i + 1));
        names.push_back("od_label");
        names.push_back("od_date");
        std::vector<std::string> types = b.types;
        types.push_back("CHAR(11)");
        types.push_back("DATE");
        for (size_t i = 0; i < names.size(); ++i) {
            const form_field* fld = f.find(names[i]);
            ASSERT_NE(fld, nullptr) << b.form << " " << names[i];
            EXPECT_EQ(type_text(fld->type), types[i]) << b.form << " " << names[i];
            EXPECT_EQ(fld->line, int(i) + 7) << b.form << " " << names[i];
            // col - 1 is the opening '['. A heading of 21 characters from column 5 ends in column
            // 25, so the bracket may stand in column 26 at the earliest.
            EXPECT_GE(fld->col - 1, 5 + 21) << b.form << " " << names[i];
        }
        // The last row is free if the layout has fewer lines than the form has rows, or if its
        // last line is blank. The size is compared first, so back() is not reached for an empty
        // layout.
        EXPECT_EQ(f.layout.size() < size_t(f.rows) ||
                      f.layout.back().find_first_not_of(' ') == std::string::npos,
                  true)
            << b.form << ": the last line is the message line";
        EXPECT_EQ(f.help, 101) << b.form;
    }
}
