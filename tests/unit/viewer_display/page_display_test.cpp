// The page on screen: scrolling, width, bands, the marked block, the title lock, the counter,
// the status line, the wide mode, off-screen drawing and the viewer's cursor.
#include <string>
#include <vector>

#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/cursor_mode.h"
#include "viewer/marked_block.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_display.h"
#include "viewer/viewer_state.h"
#include "viewer_screen_fixture.h"

namespace {

using Display = ViewerScreenTest;
ViewerDisplay& D = viewer_display;

// Line i, position p of this overlay holds a character that differs from its neighbours in
// both directions, so a cell tells which position of which line it shows.
char PatternChar(int line, int pos) { return char(33 + (line * 7 + pos) % 90); }

void SetPatternOverlay(int lines, int width) {
    std::vector<std::string> v;
    for (int i = 0; i < lines; ++i) {
        std::string s;
        for (int p = 0; p < width; ++p) s += PatternChar(i, p);
        v.push_back(s);
    }
    ViewerScreenTest::SetOverlay(v);
    MergeOverlay();
}

// What a row shows of merged line `line` from position `pos`, n cells, blanks from `width` on.
std::string Shows(int line, int pos, int n, int width) {
    std::string s;
    for (int i = 0; i < n; ++i) s += pos + i < width ? PatternChar(line, pos + i) : ' ';
    return s;
}

TEST_F(Display, ShowsTheScrolledPartAndBlanksBeyondTheWidthAndTheLastLine) {
    SetPatternOverlay(30, 100);
    viewer_doc.cur_page = 7;
    viewer_doc.total_pages = 123;
    D.page_step = 12;
    GotoXY(5, 6);
    ShowPage(30, 10);
    EXPECT_EQ(RowText(1), Shows(10, 30, 80, 100));
    EXPECT_EQ(RowText(20), Shows(29, 30, 80, 100));
    EXPECT_EQ(RowText(21), std::string(80, ' '));  // below the overlay's last line
    EXPECT_EQ(RowText(25), std::string(67, ' ') + "000007:000123");
    EXPECT_EQ(RowAttrs(1), std::string(80, '\x07'));
    EXPECT_EQ(D.page_step, 0);
    EXPECT_EQ(CursorCol(), 5);
    EXPECT_EQ(CursorRow(), 6);
    EXPECT_EQ(screen_state.cur_attr, screen_state.normal_attr);
}

TEST_F(Display, ShorterLinesShowBlanksNotAnEarlierPage) {
    SetOverlay({"..........", "....", ".........."});
    SetPage({"", "ABCDEFGHIJ"});
    MergeOverlay();
    ShowPage(0, 0);
    EXPECT_EQ(RowText(2, 1, 12), "ABCD        ");
    SetPage({"", ""});
    MergeOverlay();
    ShowPage(0, 0);
    EXPECT_EQ(RowText(2, 1, 12), "....        ");
}

TEST_F(Display, BandsAlternateByTheirHeightAndTheLockedDisplayIsOneLineOn) {
    struct Case {
        int16_t height;
        uint8_t a, b;
        int16_t view_row, title_lock;
        const char* rows;  // 'a' or 'b' for the band of screen rows 1 to 7
    };
    const Case cases[] = {
        {1, 0x30, 0x70, 0, 0, "babababa"}, {1, 0x30, 0x70, 0, 1, "abababab"},
        {1, 0x30, 0x70, 1, 0, "abababab"}, {3, 0x47, 0x74, 0, 0, "bbbaaabb"},
        {3, 0x47, 0x74, 0, 1, "bbaaabbb"}, {2, 0x71, 0x17, 0, 0, "baabbaab"},
    };
    SetPatternOverlay(40, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " lock " + std::to_string(c.title_lock));
        D.greenbar_height = c.height;
        D.greenbar_attr_a = c.a;
        D.greenbar_attr_b = c.b;
        D.title_lock = c.title_lock;
        ShowPage(0, c.view_row);
        for (int r = 1; r <= 8; ++r)
            EXPECT_EQ(CellAt(40, r).attr, c.rows[r - 1] == 'a' ? c.a : c.b) << "row " << r;
    }
    D.greenbar_height = 0;
    D.title_lock = 0;
    ShowPage(0, 0);
    EXPECT_EQ(RowAttrs(3), std::string(80, '\x07'));
}

TEST_F(Display, BlockIsReverseWhicheverCornerComesFirst) {
    SetPatternOverlay(30, 100);
    // A control character of the overlay shows as it stands, but as a blank inside a block line.
    viewer_doc.view_lines.line[2][50] = '\x0E';
    viewer_doc.view_lines.line[9][50] = '\x0E';
    std::vector<std::vector<uint8_t>> screens;
    const int16_t corners[][4] = {{5, 3, 10, 9}, {10, 9, 5, 3}, {10, 3, 5, 9}};
    for (const auto& c : corners) {
        std::copy(c, c + 4, D.marked_block);
        ShowPage(2, 0);
        screens.push_back(ScreenBytes());
    }
    EXPECT_EQ(screens[0], screens[1]);
    EXPECT_EQ(screens[0], screens[2]);
    // Block lines 3 to 9 are rows 3 to 9; columns 5 to 10 of the line are screen columns 3
    // to 8 with view_col 2.
    const std::string plain(80, '\x07');
    const std::string marked =
        std::string(2, '\x07') + std::string(6, '\x70') + std::string(72, '\x07');
    EXPECT_EQ(RowAttrs(2), plain);
    EXPECT_EQ(RowAttrs(3), marked);
    EXPECT_EQ(RowAttrs(9), marked);
    EXPECT_EQ(RowAttrs(10), plain);
    EXPECT_EQ(RowText(3), Shows(2, 2, 48, 100) + " " + Shows(2, 51, 31, 100));
    EXPECT_EQ(CellAt(49, 10).ch, 0x0E);
    EXPECT_EQ(CellAt(49, 9).ch, uint8_t(PatternChar(8, 50)));
    EXPECT_EQ(RowText(4), Shows(3, 2, 80, 100));
}

TEST_F(Display, BlockToTheRightEdgeStaysOnItsRow) {
    SetPatternOverlay(30, 100);
    struct {
        int16_t line, view_row;
    } cases[] = {{24, 0}, {29, 5}, {25, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetBlock(D.marked_block, c.line, 70, c.line, 200);
        ShowPage(0, c.view_row);
        const int row = c.line - c.view_row;
        EXPECT_EQ(RowText(1), Shows(c.view_row, 0, 80, 100));  // the screen did not scroll
        EXPECT_EQ(RowAttrs(row, 1, 69), std::string(69, '\x07'));
        if (row < 25) {
            EXPECT_EQ(RowAttrs(row, 70), std::string(11, '\x70'));
            EXPECT_EQ(RowText(row + 1),
                      Shows(row + c.view_row, 0, 80, 100).substr(0, row + 1 == 25 ? 67 : 80) +
                          (row + 1 == 25 ? "000001:000001" : ""));
        }
    }
}

TEST_F(Display, TitleLockKeepsItsRowsAndColumnsAndRaisesTheScroll) {
    SetPatternOverlay(40, 120);
    D.title_lock = 1;
    D.lock_view_col = 4;
    D.lock_view_row = 3;
    D.lock_cols = 10;
    D.lock_rows = 2;
    SetBlock(D.marked_block, 1, 1, 30, 80);
    for (int c = 1; c <= 80; ++c) screen_state.screen_ptr[CellOffset(c, 25)] = 'z';
    pc_touch();
    ShowPage(0, 1);
    EXPECT_EQ(D.view_col, 4);
    EXPECT_EQ(D.view_row, 3);
    // Locked rows: lines 3 and 4, the locked columns from position 4, the rest from 4 + 10.
    EXPECT_EQ(RowText(1), Shows(3, 4, 10, 120) + Shows(3, 14, 70, 120));
    EXPECT_EQ(RowAttrs(1), std::string(80, '\x70'));
    // Scrolled rows: line view_row + r - 1, the locked columns in reverse, the block not shown.
    EXPECT_EQ(RowText(3), Shows(5, 4, 10, 120) + Shows(5, 14, 70, 120));
    EXPECT_EQ(RowAttrs(3), std::string(10, '\x70') + std::string(70, '\x07'));
    EXPECT_EQ(RowText(24), Shows(26, 4, 10, 120) + Shows(26, 14, 70, 120));
    // The bottom row keeps what it had; only the counter is written.
    EXPECT_EQ(RowText(25), std::string(67, 'z') + "000001:000001");

    // Scrolled further: the locked part stays, past the line ends there are blanks.
    ShowPage(100, 20);
    EXPECT_EQ(RowText(1), Shows(3, 4, 10, 120) + Shows(3, 110, 70, 120));
    EXPECT_EQ(RowText(20), Shows(39, 4, 10, 120) + Shows(39, 110, 70, 120));
    EXPECT_EQ(RowText(21), std::string(80, ' '));
}

TEST_F(Display, TitleLockFromTheWideModeStaysInsideTheNormalScreen) {
    // Locked at column 101, row 41 of 43 x 132, then shown on 25 x 80: all of the screen is
    // the locked part, and the painting neither scrolls nor writes the bottom row.
    SetPatternOverlay(60, 150);
    D.title_lock = 1;
    D.lock_cols = 100;
    D.lock_rows = 40;
    for (int c = 1; c <= 80; ++c) screen_state.screen_ptr[CellOffset(c, 25)] = 'z';
    pc_touch();
    ShowPage(0, 0);
    EXPECT_EQ(RowText(1), Shows(0, 0, 80, 150));
    EXPECT_EQ(RowText(24), Shows(23, 0, 80, 150));
    EXPECT_EQ(RowAttrs(24), std::string(80, '\x70'));
    EXPECT_EQ(RowText(25), std::string(67, 'z') + "000001:000001");
}

TEST_F(Display, StatusLineShowsTheNotesMark) {
    viewer_screen.bg_colour = 1;
    for (int16_t notes : {1, 0}) {
        viewer_doc.notes_exist = notes;
        GotoXY(7, 7);
        ShowStatusLine();
        EXPECT_EQ(RowText(25, 1, 67), std::string("F1=Help F2=Switch Esc=Exit F4=Print F5=Note") +
                                          (notes ? '\x0E' : ' ') + " F6=Search F7=Cursor Pg");
        EXPECT_EQ(RowAttrs(25, 1, 67), std::string(67, '\x1E'));
        EXPECT_EQ(CursorCol(), 7);
        EXPECT_EQ(screen_state.cur_attr, screen_state.normal_attr);
    }
}

TEST_F(Display, WideModeShowsAllColumnsAndKeepsTheCounterAtColumn68) {
    UseWideMode(43, 132);
    SetPatternOverlay(66, 150);
    viewer_doc.cur_page = 2;
    viewer_doc.total_pages = 3;
    ShowPage(10, 0);
    EXPECT_EQ(RowText(1), Shows(0, 10, 132, 150));
    EXPECT_EQ(RowText(42), Shows(41, 10, 132, 150));
    EXPECT_EQ(RowText(43), Shows(42, 10, 67, 150) + "000002:000003" + std::string(52, ' '));
}

TEST_F(Display, PaintReachesTheScreenInOneCopy) {
    SetPatternOverlay(30, 100);
    ShowPage(0, 0);
    const std::vector<uint8_t> before = ScreenBytes();
    display.watch_paints = true;
    GotoXY(3, 3);
    ShowPage(7, 4);
    display.watch_paints = false;
    const std::vector<uint8_t> after = ScreenBytes();
    ASSERT_NE(before, after);
    for (const auto& s : display.painted)
        EXPECT_TRUE(s == before || s == after) << "a half-painted screen was shown";
}

TEST_F(Display, CursorModeHomeAndShape) {
    struct Case {
        const char* what;
        int rows;
        int16_t title_lock;
        bool toggle;     // ToggleCursorMode instead of ApplyCursorMode
        int col, row;    // where the cursor goes
        int start, end;  // its scan lines
    };
    const Case cases[] = {
        {"25 rows: block cursor at home", 25, 0, false, 1, 1, 0, 7},
        {"home right of and below the lock", 25, 1, false, 9, 4, 0, 7},
        {"switched on: column 2, row 2", 25, 0, true, 2, 2, 0, 7},
        {"switched on with a lock: still 2, 2", 25, 1, true, 2, 2, 0, 7},
        {"43 rows: lines 1 to 7", 43, 0, false, 1, 1, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        if (c.rows != 25) UseWideMode(c.rows, 132);
        D.title_lock = c.title_lock;
        D.lock_cols = 8;
        D.lock_rows = 3;
        if (c.toggle) {
            ToggleCursorMode();
            EXPECT_EQ(D.cursor_mode, 1);
        } else {
            D.cursor_mode = 1;
            ApplyCursorMode();
        }
        EXPECT_EQ(CursorCol(), c.col);
        EXPECT_EQ(CursorRow(), c.row);
        EXPECT_EQ(pc_view().cursor_start, c.start);
        EXPECT_EQ(pc_view().cursor_end, c.end);
        EXPECT_FALSE(pc_view().cursor_hidden);
    }
    // Switching off hides the cursor and ends a block extension, keeping the corners.
    D.block_extending = 1;
    SetBlock(D.marked_block, 2, 2, 5, 6);
    ToggleCursorMode();
    EXPECT_EQ(D.cursor_mode, 0);
    EXPECT_EQ(D.block_extending, 0);
    EXPECT_EQ(IsBlockSet(D.marked_block), 1);
    EXPECT_TRUE(pc_view().cursor_hidden);
}

}  // namespace
