// Run-time windows drawn into video memory: the stack, borders, colours, CLOSE and CURRENT
// repainting from each window's own cells, DISPLAY, MESSAGE and the LAST - n lines.
#include "screen_test_fixture.h"

TEST_F(FglScreenTest, OpenWindowDrawsBorderAndColourIntoVideoMemory) {
    ASSERT_EQ(win_open("w", 12, 16, 3, 50, {.border = true, .colour = scr_yellow}), 0);
    ASSERT_EQ(scr_display_at(2, 3, "Would you like to query another time (Y/N)? "), 0);
    EXPECT_EQ(Char(11, 15), 0xDA);
    EXPECT_EQ(Char(11, 66), 0xBF);
    EXPECT_EQ(Char(15, 15), 0xC0);
    EXPECT_EQ(Char(15, 66), 0xD9);
    EXPECT_EQ(Char(12, 15), 0xB3);
    EXPECT_EQ(Char(11, 40), 0xC4);
    EXPECT_EQ(Row(13).substr(14),
              "\xB3  Would you like to query another time (Y/N)? " + std::string(4, ' ') + "\xB3");
    EXPECT_EQ(Attr(13, 18), 0x0E);
    EXPECT_EQ(Attr(11, 15), 0x0E);
    EXPECT_EQ(Attr(1, 1), 0x07);  // the screen under it
}

TEST_F(FglScreenTest, CloseRepaintsTheWindowsBelowFromTheirOwnCells) {
    ASSERT_EQ(win_open("frame", 2, 2, 23, 78, {.border = true, .colour = scr_yellow}), 0);
    scr_display_at(1, 1, "QUERY BY EXAMPLE HIT LIST", scr_cyan);
    ASSERT_EQ(win_open("view", 2, 2, 23, 78, {.border = true, .colour = scr_blue}), 0);
    Scribble('x');  // the viewer draws over everything
    ASSERT_EQ(win_close("view"), 0);
    EXPECT_EQ(Row(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
    EXPECT_EQ(Row(2), "\xB3QUERY BY EXAMPLE HIT LIST" + std::string(53, ' ') + "\xB3");
    EXPECT_EQ(Attr(2, 2), 0x0B);
    EXPECT_EQ(Row(3), "\xB3" + std::string(78, ' ') + "\xB3");
    // the SCREEN window under the frame is repainted blank too
    EXPECT_EQ(Row(1).size(), 80u);
    EXPECT_EQ(win_current_record()->name, "frame");
}

TEST_F(FglScreenTest, CurrentWindowIsRaisedAndClosingANonCurrentOneKeepsTheCurrent) {
    win_open("a", 5, 5, 5, 20);
    scr_display_at(1, 1, "AAAA");
    win_open("b", 6, 6, 5, 20);
    scr_display_at(1, 1, "BBBB");
    EXPECT_EQ(Row(5), "    AAAA");
    EXPECT_EQ(Row(6), "     BBBB");
    ASSERT_EQ(win_current("a"), 0);
    EXPECT_EQ(Row(5), "    AAAA");
    EXPECT_EQ(Row(6), "");  // a's blank second line covers b (b's last column is blank too)
    ASSERT_EQ(win_close("b"), 0);
    EXPECT_EQ(win_current_record()->name, "a");
    ASSERT_EQ(win_close("a"), 0);
    EXPECT_EQ(win_current_record()->name, "SCREEN");
    EXPECT_EQ(Row(5), "");
}

TEST_F(FglScreenTest, WindowStatementErrors) {
    struct Case {
        const char* what;
        int (*run)();
        int code;
    } cases[] = {
        {"border outside the screen", [] { return win_open("w", 1, 1, 3, 10, {.border = true}); },
         scr_err_window_fit},
        {"too wide", [] { return win_open("w", 1, 1, 3, 81); }, scr_err_window_fit},
        {"no rows", [] { return win_open("w", 1, 1, 0, 10); }, scr_err_window_fit},
        {"name twice",
         [] {
             win_open("w", 1, 1, 3, 10);
             return win_open("W", 5, 1, 3, 10);
         },
         scr_err_window_open},
        {"close unknown", [] { return win_close("nope"); }, scr_err_no_window},
        {"close SCREEN", [] { return win_close("SCREEN"); }, scr_err_no_window},
        {"current unknown", [] { return win_current("nope"); }, scr_err_no_window},
        {"display off the window",
         [] {
             win_open("w", 1, 1, 3, 10);
             return scr_display_at(4, 1, "x");
         },
         scr_err_position},
        {"display to without form", [] { return scr_display_to("app_seq", 1L); }, scr_err_no_field},
    };
    for (const Case& c : cases) {
        scr_reset();
        EXPECT_EQ(c.run(), c.code) << c.what;
        EXPECT_EQ(screen_status, c.code) << c.what;
        EXPECT_STRNE(scr_last_error(), "") << c.what;
    }
}

TEST_F(FglScreenTest, DisplayCutsAtTheRightEdgeAndAnEmptyTextClearsToIt) {
    win_open("w", 10, 3, 6, 76, {.border = true, .colour = scr_red});
    scr_display_at(2, 70, {"Found ", "[12345]"});
    EXPECT_EQ(Row(11).substr(71), "Found [\xB3");  // cut at column 76 of the window
    scr_display_at(2, 1, std::string(76, 'y'));
    scr_display_at(2, 10, "");
    EXPECT_EQ(Row(11).substr(2, 10), "yyyyyyyyy ");
    EXPECT_EQ(Row(11).substr(78), "\xB3");
    // CP437 glyphs below 32 and from 128 go to video memory as they are
    scr_display_at(3, 1, {std::string(1, '\x19'), std::string(1, '\xC4')}, scr_reverse);
    EXPECT_EQ(Char(12, 3), 0x19);
    EXPECT_EQ(Char(12, 4), 0xC4);
    EXPECT_EQ(Attr(12, 3), 0xC0);  // the window's red reversed
}

TEST_F(FglScreenTest, AttributeCodesMapToPcAttributes) {
    struct {
        int code;
        uint8_t attr;
    } cases[] = {
        {scr_white, 0x07},
        {scr_yellow, 0x0E},
        {scr_magenta, 0x0D},
        {scr_red, 0x0C},
        {scr_cyan, 0x0B},
        {scr_green, 0x0A},
        {scr_blue, 0x09},
        {scr_black, 0x08},
        {scr_reverse, 0x70},
        {scr_white | scr_reverse, 0x70},
        {scr_yellow | scr_reverse, 0xE0},
        {scr_default, 0x07},
    };
    for (auto c : cases) EXPECT_EQ(scr_pc_attr(c.code, 0x07), c.attr) << c.code;
    EXPECT_EQ(scr_pc_attr(scr_default, 0x0E), 0x0E);
    EXPECT_EQ(scr_pc_attr(scr_reverse, 0x0E), 0xE0);
}

TEST_F(FglScreenTest, MessageAndPromptLinesFollowOptionsAndLastMinusN) {
    opt_message_line(scr_last());
    opt_prompt_line(scr_last(1));
    // hitlist_rows-like window: message line LAST given, prompt from the options
    win_open("rows", 7, 2, 16, 78, {.colour = scr_yellow, .message_line = scr_last()});
    EXPECT_EQ(win_current_record()->message_line, 16);
    EXPECT_EQ(win_current_record()->prompt_line, 15);
    scr_message("Please wait while database is being read . . . ");
    EXPECT_EQ(Row(22).substr(1), "Please wait while database is being read . . .");
    scr_message("");
    EXPECT_EQ(Row(22), "");
    // a window with its own LAST - 2
    win_open("frame", 2, 2, 23, 78,
             {.border = true, .message_line = scr_last(2), .prompt_line = scr_last(2)});
    EXPECT_EQ(win_current_record()->message_line, 21);
    // SCREEN follows the options as they are when it is used
    win_close("frame");
    win_close("rows");
    scr_message("on the screen");
    EXPECT_EQ(Row(25), "on the screen");
    opt_message_line(scr_last(3));
    scr_message("higher");
    EXPECT_EQ(Row(22), "higher");
}

TEST_F(FglScreenTest, LeavingScreenModePutsTheCursorOnTheBottomLineAndKeepsItsShape) {
    pc_regs r;
    r.set_ah(0x01);
    r.cx = 0x2000;  // hidden, as CursorOff leaves it
    pc_int10(r);
    win_open("w", 5, 5, 3, 10);
    Keys({0x1E61});
    scr_prompt_char("", static_cast<char*>(nullptr), 0);  // waits for a key
    scr_leave_screen_mode();
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.cursor_row, 24);
    EXPECT_EQ(v.cursor_col, 0);
    EXPECT_TRUE(v.cursor_hidden);
}

// Texts that end exactly in a window's last column are drawn whole, and nothing beyond it.
TEST_F(FglScreenTest, DisplayThatExactlyReachesTheLastColumnIsDrawnWhole) {
    struct Case {
        const char* what;
        int row, col, rows, cols;
        bool border;
        int at_row, at_col;
        std::string text;
    } cases[] = {
        {"hit counter", 7, 2, 16, 78, false, 16, 53, "[        1] of [       20]"},
        {"key line of the frame", 2, 2, 23, 78, true, 23, 1, std::string(77, '-') + "|"},
        {"search text", 10, 3, 6, 76, true, 4, 1, "[" + std::string(74, 's') + "]"},
        {"bottom right of the screen", 1, 1, 25, 80, false, 25, 1, std::string(79, '-') + "|"},
    };
    for (const Case& c : cases) {
        scr_reset();
        ASSERT_EQ(win_open("w", c.row, c.col, c.rows, c.cols, {.border = c.border}), 0) << c.what;
        ASSERT_EQ(scr_display_at(c.at_row, c.at_col, c.text), 0)
            << c.what << ": " << scr_last_error();
        int screen_row = c.row + c.at_row - 1, last = c.col + c.cols - 1;
        std::string shown = Row(screen_row).substr(size_t(c.col + c.at_col - 2), c.text.size());
        EXPECT_EQ(shown, c.text) << c.what;
        if (last < 80) {
            EXPECT_EQ(Char(screen_row, last + 1), c.border ? 0xB3 : ' ') << c.what;
        }
    }
}

// On the hit list's counter row, which is its message line too, MESSAGE "" blanks the
// whole row: the arrow in column 1 and the counter up to the last column.
TEST_F(FglScreenTest, EmptyMessageBlanksTheWholeMessageLine) {
    opt_message_line(scr_last());
    ASSERT_EQ(
        win_open("rows", 7, 2, 16, 78,
                 {.colour = scr_yellow, .message_line = scr_last(), .prompt_line = scr_last()}),
        0);
    scr_display_at(16, 1, std::string(1, '\x19'));
    scr_display_at(16, 46, "Record ");
    scr_display_at(16, 53, {"[", "        3", "] of [", "       40", "]"});
    scr_message("Please wait while database is being read . . . ");
    EXPECT_EQ(Row(22).substr(1),
              "Please wait while database is being read . . .");  // the counter went too
    scr_display_at(16, 53, "[        3] of [       40]");
    ASSERT_EQ(scr_message(""), 0);
    EXPECT_EQ(Row(22), "");
    EXPECT_EQ(Attr(22, 79), 0x0E);  // blanked in the window's colour
}

// A message stands in one place at a time: written in the query window, it is gone when the
// window comes back, though the clearing MESSAGE "" ran while the frame above was current.
TEST_F(FglScreenTest, ClearingMessageClearsTheMessageTheUserSaw) {
    opt_message_line(scr_last());
    ASSERT_EQ(win_open("query", 2, 2, 21, 78, {.border = true, .colour = scr_yellow}), 0);
    scr_message("Please wait while database is being searched . . .  ");
    EXPECT_EQ(Row(22).substr(1, 29), "Please wait while database is");
    ASSERT_EQ(win_open("frame", 2, 2, 23, 78, {.border = true, .message_line = scr_last(2)}), 0);
    ASSERT_EQ(scr_message(""), 0);
    ASSERT_EQ(win_current("query"), 0);
    EXPECT_EQ(Row(22), "\xB3" + std::string(78, ' ') + "\xB3");

    // A new message in another window takes the place of the old one; a window closed
    // with its message standing leaves nothing behind to clear.
    scr_message("one");
    win_current("frame");
    scr_message("two");
    EXPECT_EQ(Row(22).substr(1, 3), "two");
    win_current("query");
    EXPECT_EQ(Row(22).substr(1, 3), "   ");
    win_close("frame");
    win_open("other", 5, 5, 3, 20);
    scr_message("three");
    win_close("other");
    EXPECT_EQ(scr_message(""), 0);
}
