// The window library on the emulated screen: fitting, boxes, titles, the window stack,
// text output, scrolling, off-screen drawing and the cursor.
#include <string>

#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "screen_fixture.h"

namespace {

// Different attributes let the checks tell a frame cell from a text cell.
constexpr uint8_t kFrame = 0x1A, kText = 0x1E;

using Windows = ScreenTest;

struct FitCase {
    const char* what;
    // Position and size asked for describe the inside; a box lies one cell further out on each
    // side.
    int16_t col, row, width, height;
    bool boxed;
    int16_t left, top, right, bottom;  // the inside after fitting
};

TEST_F(Windows, OpenFitsWindowToScreenAndDrawsBox) {
    // A right box edge on column 79 is pushed on to 80: from column 3 a width of 76 ends at 78
    // with its box on 79, so the window moves to 4. From column 2 the box is on 78 and nothing
    // moves.
    const FitCase cases[] = {
        {"boxed at 1,1 moves to 2,2", 1, 1, 10, 3, true, 2, 2, 11, 4},
        {"boxed 80 wide becomes 78", 5, 5, 80, 3, true, 2, 5, 79, 7},
        {"right box on column 79 moves right", 3, 5, 76, 3, true, 4, 5, 79, 7},
        {"right box on column 78 stays", 2, 5, 76, 3, true, 2, 5, 77, 7},
        {"box may lie on the last row", 10, 22, 5, 5, true, 10, 20, 14, 24},
        {"plain window larger than the screen", 0, 0, 100, 30, false, 1, 1, 80, 25},
        {"plain window moved back into the screen", 75, 24, 10, 5, false, 71, 21, 80, 25},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the window table, so each case gets id 1 and finds a blank screen.
        StartScreen(pc_config{});
        int16_t id = OpenWindow(c.col, c.row, c.width, c.height, c.boxed ? kSingleBox : "", nullptr,
                                kFrame, kText);
        ASSERT_EQ(id, 1);
        const WindowRecord& w = window_table[id];
        EXPECT_EQ(w.left, c.left);
        EXPECT_EQ(w.top, c.top);
        EXPECT_EQ(w.right, c.right);
        EXPECT_EQ(w.bottom, c.bottom);
        // The bounds used for output follow the newly opened window.
        EXPECT_EQ(screen_state.win_left, c.left);
        EXPECT_EQ(CellAt(c.left, c.top).ch, ' ');
        EXPECT_EQ(CellAt(c.right, c.bottom).attr, kText);
        if (c.boxed) {
            EXPECT_EQ(CellAt(c.left - 1, c.top - 1).ch, 0xDA);
            EXPECT_EQ(CellAt(c.right + 1, c.top - 1).ch, 0xBF);
            EXPECT_EQ(CellAt(c.left - 1, c.bottom + 1).ch, 0xC0);
            EXPECT_EQ(CellAt(c.right + 1, c.bottom + 1).ch, 0xD9);
            EXPECT_EQ(CellAt(c.left, c.top - 1).ch, 0xC4);
            EXPECT_EQ(CellAt(c.left - 1, c.top).ch, 0xB3);
            EXPECT_EQ(CellAt(c.right + 1, c.bottom).ch, 0xB3);
            EXPECT_EQ(CellAt(c.left - 1, c.top - 1).attr, kFrame);
        }
    }
}

TEST_F(Windows, TitleIsDrawnOnlyWhenItFits) {
    struct {
        const char* title;
        // The inside is ten wide. A title of ten fills the edge between the corners, one of eleven
        // is left out completely instead of being cut, and a shorter one starts right after the
        // left corner.
        std::string top_line;
    } cases[] = {
        {"ABCDEFGHIJ",
         "\xDA"
         "ABCDEFGHIJ"
         "\xBF"},
        {"ABCDEFGHIJK", "\xDA" + std::string(10, '\xC4') + "\xBF"},
        {"MID",
         "\xDA"
         "MID" +
             std::string(7, '\xC4') + "\xBF"},
    };
    for (const auto& c : cases) {
        StartScreen(pc_config{});
        ASSERT_GE(OpenWindow(5, 5, 10, 2, kSingleBox, c.title, kFrame, kText), 0);
        // The top edge is on row 4, one above the inside, and takes 10 + 2 cells from column 4.
        EXPECT_EQ(RowText(4, 4, 12), c.top_line) << c.title;
    }
}

TEST_F(Windows, TwentyFirstWindowIsRefusedAndScreenUnchanged) {
    // Ids are given out in order from 1, and each window lies partly over the one before.
    for (int i = 1; i <= kMaxWindows; ++i)
        ASSERT_EQ(OpenWindow(int16_t(i * 2), int16_t(i), 10, 3, kSingleBox, nullptr, kFrame, kText),
                  i);
    std::vector<uint8_t> before = ScreenBytes();
    EXPECT_EQ(OpenWindow(1, 1, 5, 5, "", nullptr, kFrame, kText), -1);
    EXPECT_EQ(ScreenBytes(), before);
    EXPECT_EQ(screen_state.window_count, kMaxWindows);
    // The refused call leaves the last window that did open as the current one.
    EXPECT_EQ(screen_state.cur_window, kMaxWindows);
}

TEST_F(Windows, BadSizesAreRefused) {
    std::vector<uint8_t> before = ScreenBytes();
    // A width of 0 or a negative height is refused before anything is drawn, instead of being
    // fitted like a size that is too large.
    EXPECT_EQ(OpenWindow(5, 5, 0, 3, kSingleBox, nullptr, kFrame, kText), -1);
    EXPECT_EQ(OpenWindow(5, 5, 3, -1, "", nullptr, kFrame, kText), -1);
    EXPECT_EQ(ScreenBytes(), before);
    EXPECT_EQ(screen_state.window_count, 0);
}

TEST_F(Windows, WindowWidthIsBounded) {
    screen_state.screen_cols = 250;  // a wide mode set by hand; 25 x 250 cells still fit
    ASSERT_GE(OpenWindow(1, 1, 250, 3, "", nullptr, kFrame, kText), 0);
    // Both bounds belong to the window, hence the + 1.
    EXPECT_EQ(window_table[1].right - window_table[1].left + 1, kMaxWindowWidth);
}

TEST_F(Windows, LongTextWrapsAtWindowEdge) {
    FillPattern();
    std::vector<uint8_t> before = ScreenBytes();
    ASSERT_GE(OpenWindow(5, 3, 40, 5, "", nullptr, kFrame, kText), 0);
    std::string text;
    for (int i = 0; i < 100; ++i) text += char('0' + i % 10);
    int16_t col = 1, row = 1;
    // WriteText takes the position by reference and moves it past the text: 100 characters in a
    // width of 40 fill two rows and 20 cells, ending at column 21 of row 3.
    WriteText(col, row, text.c_str());
    EXPECT_EQ(col, 21);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(RowText(3, 5, 40), text.substr(0, 40));
    EXPECT_EQ(RowText(4, 5, 40), text.substr(40, 40));
    EXPECT_EQ(RowText(5, 5, 40), text.substr(80, 20) + std::string(20, ' '));
    EXPECT_EQ(RowText(3, 4, 1), RowTextIn(before, 3, 4, 1));    // nothing left of the window
    EXPECT_EQ(RowText(5, 45, 1), RowTextIn(before, 5, 45, 1));  // nor right of it
    // The cursor did not move.
    EXPECT_EQ(pc_view().cursor_col, 4);
    EXPECT_EQ(pc_view().cursor_row, 2);
}

TEST_F(Windows, WritePositionsAfterText) {
    struct {
        // In the third case column 50 is taken as 40: one character lands there, the other two go
        // on row 3, and the next free column is 3.
        int16_t col, row;
        int len;
        int16_t col_after, row_after;
    } cases[] = {
        {1, 1, 40, 1, 2},   // a full row goes on at the next row
        {1, 5, 40, 41, 5},  // ... but not below the last row
        {50, 2, 3, 3, 3},   // a column beyond the width starts on the last column
        {1, 2, 0, 1, 2},    // an empty text stays
    };
    for (const auto& c : cases) {
        StartScreen(pc_config{});
        ASSERT_GE(OpenWindow(5, 3, 40, 5, "", nullptr, kFrame, kText), 0);
        int16_t col = c.col, row = c.row;
        WriteText(col, row, std::string(size_t(c.len), 'x').c_str());
        EXPECT_EQ(col, c.col_after) << c.col << "," << c.row << " len " << c.len;
        EXPECT_EQ(row, c.row_after) << c.col << "," << c.row << " len " << c.len;
    }
}

TEST_F(Windows, PositionsOutsideWindowAreMovedIntoIt) {
    // Window inside columns 21-40, rows 6-10; positions are kept as given, the hardware
    // cursor and the text land inside the window.
    struct {
        int16_t col, row;
        int hw_col, hw_row;
    } cases[] = {{50, 9, 40, 10}, {-3, 2, 21, 7}, {5, 0, 25, 6}, {30, 30, 40, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        StartScreen(pc_config{});
        FillPattern();
        std::vector<uint8_t> before = ScreenBytes();
        ASSERT_GE(OpenWindow(21, 6, 20, 5, "", nullptr, kFrame, kText), 0);
        GotoXY(c.col, c.row);
        // The record keeps the position exactly as asked for, even when it is negative; limiting
        // it happens where the hardware cursor is set.
        EXPECT_EQ(window_table[1].cursor_col, c.col);
        EXPECT_EQ(window_table[1].cursor_row, c.row);
        EXPECT_EQ(pc_view().cursor_col + 1, c.hw_col);
        EXPECT_EQ(pc_view().cursor_row + 1, c.hw_row);
        int16_t col = c.col, row = c.row;
        WriteText(col, row, "Z");
        // The expected cell, worked out independently: column 50 is limited to the right edge 40,
        // -3 to the left edge 21, and 5 becomes 20 + 5 = 25. Rows follow the same rule from screen
        // row 6.
        int z_col = c.col > 20 ? 40 : (c.col < 1 ? 21 : 20 + c.col);
        int z_row = c.row > 5 ? 10 : (c.row < 1 ? 6 : 5 + c.row);
        EXPECT_EQ(CellAt(z_col, z_row).ch, 'Z');
        // Nothing outside the window changed.
        std::vector<uint8_t> after = ScreenBytes();
        for (int r = 1; r <= 25; ++r) {
            for (int x = 1; x <= 80; ++x) {
                if (r >= 6 && r <= 10 && x >= 21 && x <= 40) continue;
                // Stops at the first wrong cell, as a stray write could otherwise report hundreds.
                ASSERT_EQ(CellIn(after, x, r).ch, CellIn(before, x, r).ch) << x << "," << r;
            }
        }
    }
}

TEST_F(Windows, CursorReturnsToRecordedPositionWhateverMovedIt) {
    // Window inside columns 21-40, rows 6-10; GotoXY (5, 3) is screen column 25, row 8. The
    // same GotoXY again must leave the hardware cursor there, also after something else
    // moved it meanwhile, on the display page in use.
    struct {
        const char* what;
        int16_t page;
        // A plain function pointer, so the moves capture nothing and work on the shared emulated
        // PC.
        void (*move)();
    } cases[] = {
        {"nothing moved it", 0, [] {}},
        {"BIOS set cursor", 0, [] { pc_int10_call(0x0200, 0x0000, 0, 0x0000); }},
        {"BIOS teletype output", 0, [] { pc_int10_call(0x0E41, 0x0000); }},
        {"off-screen drawing in between", 0,
         [] {
             // While drawing goes off screen, GotoXY changes the recorded position but not the
             // hardware cursor. Ending it applies that position, which is no longer the one under
             // test.
             BufferScreen(1);
             GotoXY(1, 1);
             BufferScreen(0);
         }},
        {"page 1 in use, page 0's cursor at the same place", 1,
         [] {
             pc_int10_call(0x0200, 0x0100, 0, 0x0000);
             pc_int10_call(0x0200, 0x0000, 0, 0x0718);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartScreen(pc_config{});
        screen_state.screen_page = c.page;
        ASSERT_GE(OpenWindow(21, 6, 20, 5, "", nullptr, kFrame, kText), 0);
        GotoXY(5, 3);
        c.move();
        // An empty text writes no cell but still has to put the cursor back. In the page 1 case
        // page 0's cursor already stands at row 8, column 25, so looking at the wrong page would
        // make the move seem unnecessary.
        PrintAt(5, 3, "");
        // The BIOS keeps a cursor for each display page; the page number goes in the high byte of
        // BX.
        pc_regs r = pc_int10_call(0x0300, uint16_t(c.page << 8));
        EXPECT_EQ(r.dl() + 1, 25);
        EXPECT_EQ(r.dh() + 1, 8);
    }
}

TEST_F(Windows, OverlongTextIsCutAtTextLimit) {
    ASSERT_GE(OpenWindow(1, 1, 80, 25, "", nullptr, kFrame, kText), 0);
    std::string text(600, 'y');
    int16_t col = 1, row = 1;
    WriteText(col, row, text.c_str());
    // 504 characters: six full rows and 24 on the seventh.
    EXPECT_EQ(RowText(7), std::string(24, 'y') + std::string(56, ' '));
    EXPECT_EQ(col, 25);
    EXPECT_EQ(row, 7);
}

TEST_F(Windows, BlackOnBlackTextTakesEveryCell) {
    // Attribute 0 is black on black. The cells must still be written with it, not skipped or given
    // another colour.
    ASSERT_GE(OpenWindow(1, 1, 10, 2, "", nullptr, kFrame, 0x00), 0);
    PrintAt(1, 1, "HIDDEN");
    EXPECT_EQ(RowText(1, 1, 6), "HIDDEN");
    EXPECT_EQ(CellAt(6, 1).attr, 0x00);
}

TEST_F(Windows, WritingBelowWindowScrollsIt) {
    ASSERT_GE(OpenWindow(10, 10, 5, 3, "", nullptr, kFrame, kText), 0);
    PrintAt(1, 1, "one");
    PrintAt(1, 2, "two");
    PrintAt(1, 3, "three");
    // Four rows below the last one, yet the window scrolls by a single row: "one" leaves at the
    // top and the text goes on row 3.
    int16_t col = 1, row = 7;
    WriteText(col, row, "four");
    EXPECT_EQ(RowText(10, 10, 5), "two  ");
    EXPECT_EQ(RowText(11, 10, 5), "three");
    EXPECT_EQ(RowText(12, 10, 5), "four ");
    // The last cell of the new row, beyond "four", has the window's attribute too.
    EXPECT_EQ(CellAt(14, 12).attr, kText);
}

TEST_F(Windows, OpenWriteCloseRestoresScreenAndCursor) {
    FillPattern();
    GotoXY(33, 17);
    // Gives window 0 a shape other than the normal one, so closing must bring back the recorded
    // shape and not just a default.
    SetCursorShape(0, 7);
    std::vector<uint8_t> before = ScreenBytes();
    ASSERT_GE(OpenWindow(20, 8, 30, 6, kSingleBox, " Title ", kFrame, kText), 0);
    PrintAt(2, 2, "written in the window");
    ASSERT_NE(ScreenBytes(), before);
    EXPECT_EQ(pc_view().cursor_end, 7);
    CloseWindow();
    EXPECT_EQ(ScreenBytes(), before);
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.cursor_col, 32);
    EXPECT_EQ(v.cursor_row, 16);
    EXPECT_EQ(v.cursor_start, 0);
    EXPECT_EQ(v.cursor_end, 7);
    EXPECT_EQ(screen_state.window_count, 0);
    EXPECT_EQ(screen_state.win_right, 80);
    // With only window 0 open, closing does nothing.
    CloseWindow();
    EXPECT_EQ(ScreenBytes(), before);
}

TEST_F(Windows, NestedWindowsCloseBackToEachLevel) {
    FillPattern();
    std::vector<uint8_t> level0 = ScreenBytes();
    ASSERT_EQ(OpenWindow(5, 5, 30, 10, kSingleBox, nullptr, kFrame, kText), 1);
    PrintAt(1, 1, "first");
    // Taken after the output to window 1, because closing window 2 must restore that text as well
    // as the frame.
    std::vector<uint8_t> level1 = ScreenBytes();
    ASSERT_EQ(OpenWindow(20, 8, 30, 10, kSingleBox, nullptr, kFrame, 0x4F), 2);
    PrintAt(1, 1, "second");
    CloseWindow();
    EXPECT_EQ(ScreenBytes(), level1);
    EXPECT_EQ(screen_state.cur_window, 1);
    PrintAt(1, 2, "more");  // output goes to window 1 again
    // Row 2 of window 1 is screen row 5 + 2 - 1 = 6.
    EXPECT_EQ(RowText(6, 5, 4), "more");
    CloseWindow();
    EXPECT_EQ(ScreenBytes(), level0);
}

TEST_F(Windows, ClearToEolBlanksInWindowAttribute) {
    ASSERT_GE(OpenWindow(10, 5, 20, 3, "", nullptr, kFrame, kText), 0);
    PrintAt(1, 2, "abcdefghijklmnopqrst");
    // Differs from the window's attribute, to show that clearing uses the window's own and leaves
    // the current one alone.
    screen_state.cur_attr = 0x70;
    std::vector<uint8_t> before = ScreenBytes();
    ClearToEol(21, 2);  // beyond the width: nothing
    ClearToEol(5, 4);   // below the window: nothing
    EXPECT_EQ(ScreenBytes(), before);
    ClearToEol(5, 2);
    // Clearing starts on column 5 itself, so four letters stay.
    EXPECT_EQ(RowText(6, 10, 20), "abcd" + std::string(16, ' '));
    EXPECT_EQ(CellAt(29, 6).attr, kText);
    EXPECT_EQ(screen_state.cur_attr, 0x70);
    ClearToEol(0, 2);  // a column left of the window blanks from its left edge only
    EXPECT_EQ(RowText(6, 10, 20), std::string(20, ' '));
    // The row below was blank already; clearing from column 0 must not disturb it.
    EXPECT_EQ(RowText(7, 10, 20), std::string(20, ' '));
}

TEST_F(Windows, ScrollUpMovesRecordedCursor) {
    struct {
        int16_t n;
        // The cursor, set to column 4, row 5, moves up with its text: by 2 it is on row 3.
        // Scrolled by 5 or more its row is gone and it goes to 1, 1; by 0 it stays.
        int16_t col, row;
    } cases[] = {{2, 4, 3}, {6, 1, 1}, {5, 1, 1}, {0, 4, 5}};
    for (const auto& c : cases) {
        StartScreen(pc_config{});
        ASSERT_GE(OpenWindow(1, 1, 20, 10, "", nullptr, kFrame, kText), 0);
        GotoXY(4, 5);
        ScrollWindowUp(c.n);
        EXPECT_EQ(window_table[screen_state.cur_window].cursor_col, c.col) << "n " << c.n;
        EXPECT_EQ(window_table[screen_state.cur_window].cursor_row, c.row) << "n " << c.n;
    }
}

TEST_F(Windows, ScrollDownMovesRowsAndCursor) {
    ASSERT_GE(OpenWindow(10, 5, 10, 4, "", nullptr, kFrame, kText), 0);
    // Each row gets its own number, so the column read below shows where every row went.
    for (int16_t r = 1; r <= 4; ++r) PrintAt(1, r, std::string(1, char('0' + r)).c_str());
    GotoXY(2, 3);
    ScrollWindowDown(2);
    EXPECT_EQ(RowText(5, 10, 1) + RowText(6, 10, 1) + RowText(7, 10, 1) + RowText(8, 10, 1),
              "  12");
    // Row 3 + 2 would be 5, one more than the window has.
    EXPECT_EQ(window_table[1].cursor_row, 4);  // kept on the last row
    EXPECT_EQ(pc_view().cursor_row, 7);
}

TEST_F(Windows, BufferScreenShowsDrawingOnceAtEnd) {
    FillPattern();
    std::vector<uint8_t> before = ScreenBytes();
    GotoXY(1, 1);
    BufferScreen(0);  // without a start: nothing
    EXPECT_FALSE(off_screen.on);
    BufferScreen(1);
    // During off-screen drawing screen_ptr points to the buffer. A second start that took a new
    // one would lose what was drawn so far.
    uint8_t* buffer = screen_state.screen_ptr;
    BufferScreen(1);  // the second start does nothing
    EXPECT_EQ(screen_state.screen_ptr, buffer);
    PrintAt(10, 10, "OFF SCREEN");
    // A window opened and closed meanwhile saves and restores cells in the buffer, so it leaves no
    // trace when the buffer is shown.
    ASSERT_GE(OpenWindow(30, 5, 10, 3, kSingleBox, nullptr, kFrame, kText), 0);
    PrintAt(1, 1, "inner");
    CloseWindow();
    EXPECT_EQ(ScreenBytes(), before);    // nothing reached the screen yet
    EXPECT_EQ(pc_view().cursor_col, 0);  // and the hardware cursor stayed
    BufferScreen(0);
    EXPECT_EQ(RowText(10, 10, 10), "OFF SCREEN");
    EXPECT_EQ(RowText(6, 30, 5), RowTextIn(before, 6, 30, 5));
    // "OFF SCREEN" is ten characters from column 10, so the next position is column 20, row 10, or
    // 19 and 9 counted from 0.
    EXPECT_EQ(pc_view().cursor_col, 19);  // the recorded position is applied at the end
    EXPECT_EQ(pc_view().cursor_row, 9);
    EXPECT_EQ(screen_state.cursor_by_bios, 1);
    std::vector<uint8_t> shown = ScreenBytes();
    // Ending twice must not copy the buffer again.
    BufferScreen(0);
    EXPECT_EQ(ScreenBytes(), shown);
}

TEST_F(Windows, RaiseAndRemoveWindowsBelowTheTop) {
    FillPattern();
    std::vector<uint8_t> level0 = ScreenBytes();
    ASSERT_EQ(OpenWindow(5, 5, 20, 5, kSingleBox, nullptr, kFrame, kText), 1);
    PrintAt(1, 1, "AAAAAAAAAAAAAAAAAAAA");
    ASSERT_EQ(OpenWindow(15, 5, 20, 5, kSingleBox, nullptr, kFrame, 0x4F), 2);
    PrintAt(1, 1, "BBBBBBBBBBBBBBBBBBBB");
    // The boxes span columns 4 to 25 and 14 to 35. Once window 1 is on top, window 2 shows only
    // from column 26, which is where its text is looked for.
    RaiseWindow(1);
    EXPECT_EQ(screen_state.cur_window, 1);
    EXPECT_EQ(RowText(5, 5, 20), std::string(20, 'A'));  // window 1 over window 2
    EXPECT_EQ(RowText(5, 26, 9), std::string(9, 'B'));
    // Removes a window that is not on top: its uncovered cells get back what lay beneath, while
    // window 1 stays drawn and current.
    RemoveWindow(2);
    EXPECT_EQ(screen_state.window_count, 1);
    EXPECT_EQ(RowText(5, 26, 9), RowTextIn(level0, 5, 26, 9));
    EXPECT_EQ(RowText(5, 5, 20), std::string(20, 'A'));
    RemoveWindow(0);  // never closed
    RemoveWindow(7);  // not open
    EXPECT_EQ(screen_state.window_count, 1);
    CloseWindow();
    EXPECT_EQ(ScreenBytes(), level0);
    // The id freed by the removal is given to the next window.
    EXPECT_EQ(OpenWindow(1, 1, 5, 5, "", nullptr, kFrame, kText), 1);
}

TEST_F(Windows, CentredWindowPosition) {
    ASSERT_GE(OpenCentredWindow(20, 5, "", nullptr, kFrame, kText), 0);
    // (80 - 20) / 2 = 30 and (25 - 5) / 2 = 10.
    EXPECT_EQ(window_table[1].left, 30);
    EXPECT_EQ(window_table[1].top, 10);
}

TEST_F(Windows, NewWindowHasNormalCursorAtItsStart) {
    // Hides the cursor first, so the visible shape found below must come from opening the window
    // and is not inherited.
    SetCursorMode(0);
    ASSERT_GE(OpenWindow(10, 5, 20, 3, kSingleBox, nullptr, kFrame, kText), 0);
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.cursor_col, 9);
    EXPECT_EQ(v.cursor_row, 4);
    EXPECT_EQ(v.cursor_start, 6);
    EXPECT_EQ(v.cursor_end, 7);
    EXPECT_EQ(screen_state.cur_attr, kText);
}

}  // namespace
