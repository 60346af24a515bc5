// The viewer's help screen from \QZ\FRM\OD_VIEW.HLP.
#include <string>
#include <vector>

#include "screen/screen_state.h"
#include "viewer/cursor_mode.h"
#include "viewer/key_loop.h"
#include "viewer/viewer_help.h"
#include "viewer/viewer_state.h"
#include "viewer_screen_fixture.h"

namespace {

using Help = ViewerDocumentTest;

// The text ends in two blanks. ShownRow drops trailing blanks, so the test compares row 24 with
// this text less its last two characters.
const std::string kEndLine =
    " You have reached the end of this help text. Press ENTER to continue.  ";

std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "help line " + std::to_string(i) + "\r\n";
    return s;
}

// The screen the help showed while it waited for its key.
std::string ShownRow(const ViewerTestDisplay& d, int row) {
    // Reads the first recorded screen only, so a test must have reached at least one key wait. A
    // cell is two bytes, character then attribute, and rows count from 1: row 2 starts at byte
    // 160. On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the result is empty.
    const std::vector<uint8_t>& s = d.screens.at(0);
    std::string text;
    for (int c = 0; c < 80; ++c) text += char(s[(size_t(row - 1) * 80 + c) * 2]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(Help, MissingFileIsReported) {
    display.keys = {' '};
    HelpDisplay();
    std::string text;
    // Rows are joined with line feeds, so each message is found only when it stands whole on one
    // row.
    for (int r = 1; r <= 25; ++r) text += ShownRow(display, r) + "\n";
    EXPECT_NE(text.find("\\QZ\\FRM\\OD_VIEW.HLP could not be opened --> Func( HelpDisplay )"),
              std::string::npos);
    EXPECT_NE(text.find("Press space bar to continue . . . "), std::string::npos);
}

TEST_F(Help, ShowsTheFirstScreenfulUnderItsHeader) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> rows;  // rows 5 on, up to the end line's row 24
        std::string row25;
    };
    // The first 80 characters, 79 x and the Y, fill one row; the remaining five, Z1234, go to the
    // next.
    const std::string long_line = std::string(79, 'x') + "YZ1234";  // 85 characters
    const Case cases[] = {
        {"empty", "", {}, ""},
        {"thirty lines",
         Lines(30),
         {"help line 1", "help line 2", "help line 3", "help line 4", "help line 5", "help line 6",
          "help line 7", "help line 8", "help line 9", "help line 10", "help line 11",
          "help line 12", "help line 13", "help line 14", "help line 15", "help line 16",
          "help line 17", "help line 18", "help line 19"},
         "help line 21"},
        {"a line of 85 characters in two pieces",
         long_line + "\n" + "next\n",
         {std::string(79, 'x') + "Y", "Z1234", "next"},
         ""},
        {"a line of exactly 80 characters is one row",
         std::string(80, 'w') + "\nnext\n",
         {std::string(80, 'w'), "next"},
         ""},
        {"a last line without a line end", "first\nlast", {"first", "last"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        WriteFile("QZ/FRM/OD_VIEW.HLP", c.file);
        display.keys = {'q'};
        HelpDisplay();
        ASSERT_EQ(display.screens.size(), 1u);
        EXPECT_EQ(ShownRow(display, 1), "HELP:  Screen  Resume");
        // Resume stands in columns 16 to 21. The reverse bar takes one blank on either side,
        // columns 15 and 22, and column 14 is still normal.
        EXPECT_EQ(CellIn(display.screens[0], 15, 1).attr, screen_state.reverse_attr);
        EXPECT_EQ(CellIn(display.screens[0], 22, 1).attr, screen_state.reverse_attr);
        EXPECT_EQ(CellIn(display.screens[0], 14, 1).attr, screen_state.normal_attr);
        EXPECT_EQ(ShownRow(display, 2), "Ends this Help session.");
        EXPECT_EQ(ShownRow(display, 3), "");
        EXPECT_EQ(ShownRow(display, 4), std::string(79, '-'));
        for (int r = 5; r <= 23; ++r) {
            const size_t i = size_t(r - 5);
            EXPECT_EQ(ShownRow(display, r), i < c.rows.size() ? c.rows[i] : "") << "row " << r;
        }
        EXPECT_EQ(ShownRow(display, 24), kEndLine.substr(0, kEndLine.size() - 2));
        EXPECT_EQ(CellIn(display.screens[0], 1, 24).attr, screen_state.reverse_attr);
        EXPECT_EQ(ShownRow(display, 25), c.row25);
    }
}

TEST_F(Help, AnyKeyEndsItAndTheViewerGoesOnWhereItWas) {
    WriteFile("QZ/FRM/OD_VIEW.HLP", Lines(3));
    SetLetterOverlay(66, 80);
    // Set before OpenDocument, which paints the page from this row.
    viewer_display.view_row = 20;
    OpenDocument({Page("P", 3)});
    // Alt-X ends the help; had its scan code (45, "-") been left for the viewer, it would
    // have scrolled up. The page comes back, and in cursor mode the cursor at its home.
    display.keys = {Ext(65), Ext(59), Ext(45), 27};
    ViewerKeyLoop();
    // One state for each key: index 1 is the page before the help, 2 the help itself, and 3 the
    // page after it, which must equal screen 1.
    ASSERT_EQ(display.states.size(), 4u);
    EXPECT_EQ(display.states[3].view_row, 20);
    EXPECT_EQ(display.states[3].col, 1);
    EXPECT_EQ(display.states[3].row, 1);
    EXPECT_EQ(display.screens[3], display.screens[1]);
}

}  // namespace
