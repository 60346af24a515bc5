// The viewer's screen set-up: colours from DBCOLOR, attributes by video mode, the wide mode
// from QZ_VGA and the switch between the two modes.
#include <cstdlib>
#include <string>

#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "screen/window.h"
#include "screen_fixture.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

// The environment belongs to the whole process, so DBCOLOR and QZ_VGA are removed both before and
// after each test. A value from the shell or from an earlier case would change the colours or the
// wide mode that the tests expect.
class ScreenSetUpTest : public ScreenTest {
protected:
    void SetUp() override {
        unsetenv("DBCOLOR");
        unsetenv("QZ_VGA");
        ScreenTest::SetUp();
        ResetViewerState();
    }
    void TearDown() override {
        unsetenv("DBCOLOR");
        unsetenv("QZ_VGA");
        ScreenTest::TearDown();
    }
    // The PC reads QZ_VGA at power-on, as the program's start does.
    void StartWith(const char* qz_vga, const pc_config& cfg = pc_config{}) {
        // The order matters: the variable must be in place before StartScreen powers the PC on,
        // and SetUpScreen comes last because it fills viewer_screen from the PC that has just
        // started.
        setenv("QZ_VGA", qz_vga, 1);
        StartScreen(cfg);
        SetUpScreen();
    }
};

// The background goes into the high four bits of an attribute and the foreground into the low
// four. BLUE is 1, so window text becomes 0x1E and normal text 0x17, while reverse swaps the two
// halves of normal to 0x71. The name matches in either letter case but only as a whole: "BLUE,RED"
// and "PURPLE" both fall back to background 0.
TEST_F(ScreenSetUpTest, ColoursFromDbcolor) {
    const struct {
        const char* dbcolor;
        int bg;
        uint8_t text, frame, dialog, alert_frame, normal, reverse;
    } cases[] = {
        {nullptr, 0, 0x0E, 0x0A, 0x0B, 0x04, 0x07, 0x70},
        {"blue", 1, 0x1E, 0x1A, 0x1B, 0x14, 0x17, 0x71},
        {"BLUE,RED", 0, 0x0E, 0x0A, 0x0B, 0x04, 0x07, 0x70},
        {"PURPLE", 0, 0x0E, 0x0A, 0x0B, 0x04, 0x07, 0x70},
        {"Gray", 8, 0x8E, 0x8A, 0x8B, 0x84, 0x87, 0x78},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dbcolor ? c.dbcolor : "(unset)");
        if (c.dbcolor)
            setenv("DBCOLOR", c.dbcolor, 1);
        else
            unsetenv("DBCOLOR");
        // No restart is needed between cases, since each call works the colours out again from the
        // environment.
        SetUpScreen();
        const ViewerScreen& v = viewer_screen;
        EXPECT_EQ(v.bg_colour, c.bg);
        EXPECT_EQ(v.fg_colour, 7);
        EXPECT_EQ(v.attr_window_text, c.text);
        EXPECT_EQ(v.attr_window_frame, c.frame);
        EXPECT_EQ(v.attr_dialog_frame, c.dialog);
        EXPECT_EQ(v.attr_alert_text, c.text);
        EXPECT_EQ(v.attr_alert_frame, c.alert_frame);
        EXPECT_EQ(screen_state.normal_attr, c.normal);
        EXPECT_EQ(screen_state.reverse_attr, c.reverse);
    }
}

// On a colour screen BLUE gives 0x17 and 0x71, as in the table of the test before. In mode 7 the
// normal and reverse attributes stay 0x07 and 0x70, yet the window attributes still take the
// background, hence 0x1E.
TEST_F(ScreenSetUpTest, MonochromeKeepsItsAttributes) {
    setenv("DBCOLOR", "BLUE", 1);
    pc_config mono;
    mono.adapter = pc_adapter::mono;
    mono.start_mode = 7;
    StartScreen(mono);
    SetUpScreen();
    EXPECT_EQ(viewer_screen.saved_video_mode, 7);
    EXPECT_EQ(screen_state.normal_attr, 0x07);
    EXPECT_EQ(screen_state.reverse_attr, 0x70);
    EXPECT_EQ(viewer_screen.attr_window_text, 0x1E);
}

TEST_F(ScreenSetUpTest, SetUpStartsAFreshWindowTable) {
    SetUpScreen();
    // Leftovers of open windows are faked here, so that the second set-up has something to clear.
    // Entry 0 of the table then stands for the whole 80 x 25 screen again.
    screen_state.window_count = 3;
    screen_state.cur_window = 2;
    SetUpScreen();
    EXPECT_EQ(screen_state.window_count, 0);
    EXPECT_EQ(screen_state.cur_window, 0);
    EXPECT_EQ(window_table[0].right, 80);
    EXPECT_EQ(window_table[0].bottom, 25);
    EXPECT_EQ(viewer_screen.normal_mode, 3);
    EXPECT_EQ(viewer_screen.normal_rows, 25);
    EXPECT_EQ(viewer_screen.normal_cols, 80);
}

// The value is read as mode, rows and columns, with the mode in hexadecimal and the other two in
// decimal: "5a,50,132" gives mode 0x5A with 50 rows and 132 columns.
TEST_F(ScreenSetUpTest, WideModeFromQzVga) {
    const struct {
        const char* value;
        bool configured;
        int mode, rows, cols;
    } cases[] = {
        {"54,43,132", true, 0x54, 43, 132},
        {"5a,50,132", true, 0x5A, 50, 132},
        {"54,0,0", false, 0, 0, 0},  // 6 characters or fewer: none
        {"54,43", false, 0, 0, 0},
        {"54,43,132,,,,,,,,", false, 0, 0, 0},  // longer than 15 characters
        {"000000054,43,132", false, 0, 0, 0},   // a field longer than 8 characters
        {"54,43,300", false, 0, 0, 0},          // wider than a window can be
        {"54,100,132", false, 0, 0, 0},         // more rows than the screen can hold
        {"54,XX,132", false, 0, 0, 0},
        {"054,43,132", true, 0x54, 43, 132},  // leading zeros of the mode number
        // What the adapter does not offer is no wide mode for the viewer either.
        {"54,43,132,9", false, 0, 0, 0},
        {"5G,43,132", false, 0, 0, 0},
        {"154,43,132", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        StartWith(c.value);
        const ViewerScreen& v = viewer_screen;
        if (c.configured) {
            EXPECT_EQ(v.alt_mode, c.mode);
            EXPECT_EQ(v.alt_rows, c.rows);
            EXPECT_EQ(v.alt_cols, c.cols);
        } else {
            // A rejected value is not an error. The alternate mode then equals the normal one at
            // 25 x 80, which leaves no second mode to switch to.
            EXPECT_EQ(v.alt_mode, v.normal_mode);
            EXPECT_EQ(v.alt_rows, 25);
            EXPECT_EQ(v.alt_cols, 80);
        }
    }
}

TEST_F(ScreenSetUpTest, SwitchColumnsTogglesTheWideMode) {
    StartWith("54,43,132");
    // GotoXY counts from 1 and the PC's cursor from 0, so 5, 7 is expected below as column 4, row
    // 6. The switch has to carry the cursor over to the new mode.
    GotoXY(5, 7);
    SwitchColumns();
    pc_screen_view shown = pc_view();
    EXPECT_EQ(shown.mode, 0x54);
    EXPECT_EQ(shown.rows, 43);
    EXPECT_EQ(shown.cols, 132);
    EXPECT_EQ(viewer_screen.normal_mode_on, 0);
    EXPECT_EQ(screen_state.win_right, 132);
    EXPECT_EQ(screen_state.win_bottom, 43);
    EXPECT_EQ(window_table[0].right, 132);
    EXPECT_EQ(window_table[0].bottom, 43);
    EXPECT_EQ(shown.cursor_col, 4);
    EXPECT_EQ(shown.cursor_row, 6);

    SwitchColumns();
    shown = pc_view();
    EXPECT_EQ(shown.mode, 3);
    EXPECT_EQ(shown.rows, 25);
    EXPECT_EQ(shown.cols, 80);
    EXPECT_EQ(viewer_screen.normal_mode_on, 1);
    EXPECT_EQ(window_table[0].right, 80);
    // No screen was recorded, so neither switch stopped to wait for a key with a message.
    EXPECT_TRUE(display.screens.empty());
}

// An adapter that lacks the mode ignores the request: the switch says the wide mode is
// not configured and the screen stays as it was, never a wide screen drawn into 80 x 25.
TEST_F(ScreenSetUpTest, SwitchColumnsToAModeTheAdapterLacksSaysSo) {
    pc_config cga;
    cga.adapter = pc_adapter::cga;
    StartWith("54,43,132", cga);
    // The set-up accepts the wide mode even on this adapter, and only the switch finds that it is
    // lacking. Without this check the same message could come from a value that was never
    // configured, and the test would pass without reaching its case.
    ASSERT_EQ(viewer_screen.alt_mode, 0x54);
    GotoXY(5, 7);
    display.keys.push_back(Ascii(' '));
    SwitchColumns();
    ASSERT_EQ(display.screens.size(), 1u);
    const std::string shown = ScreenTextIn(display.screens[0]);
    EXPECT_NE(shown.find("132 Column Display is not Configured.  Contact System Administrator."),
              std::string::npos);
    // The PC's real mode and the program's own record of it are both checked, because drawing
    // relies on the record and a mismatch would put text in the wrong cells.
    EXPECT_EQ(pc_view().mode, 3);
    EXPECT_EQ(screen_state.screen_mode, 3);
    EXPECT_EQ(screen_state.screen_rows, 25);
    EXPECT_EQ(screen_state.screen_cols, 80);
    EXPECT_EQ(screen_state.win_right, 80);
    EXPECT_EQ(window_table[0].bottom, 25);
    EXPECT_EQ(viewer_screen.normal_mode_on, 1);
    EXPECT_EQ(pc_view().cursor_col, 4);
    EXPECT_EQ(pc_view().cursor_row, 6);
}

TEST_F(ScreenSetUpTest, SwitchColumnsWithoutWideModeSaysSo) {
    // This value is rejected at set-up, so the refusal here comes from a missing configuration and
    // not from the adapter. The queued space answers the message.
    StartWith("54,0,0");
    display.keys.push_back(Ascii(' '));
    SwitchColumns();
    ASSERT_EQ(display.screens.size(), 1u);
    const std::string shown = ScreenTextIn(display.screens[0]);
    EXPECT_NE(shown.find("132 Column Display is not Configured.  Contact System Administrator."),
              std::string::npos);
    EXPECT_NE(shown.find("Press space bar to continue . . . "), std::string::npos);
    EXPECT_EQ(pc_view().cols, 80);
    EXPECT_EQ(viewer_screen.normal_mode_on, 1);
}

}  // namespace
