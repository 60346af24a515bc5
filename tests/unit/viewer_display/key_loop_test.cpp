// The viewer's keys on an open document: scrolling and its limits, paging with a typed
// step, the marked block, the title lock, masking, bands, the keys that do nothing, and a
// page that cannot be read.
#include <string>
#include <vector>

#include "pc/pc.h"
#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "viewer/container_reader.h"
#include "viewer/key_loop.h"
#include "viewer/marked_block.h"
#include "viewer/page_seek.h"
#include "viewer/viewer_state.h"
#include "viewer_screen_fixture.h"

namespace {

using KeyLoop = ViewerDocumentTest;
ViewerDisplay& D = viewer_display;

// These codes are queued through Ext, because as bare numbers they would be taken for characters:
// 79 is End here but also the letter O, and 68 is F10 but also D.
enum : uint8_t {
    kShiftTab = 15,
    kF3 = 61,
    kF7 = 65,
    kF8 = 66,
    kF9 = 67,
    kF10 = 68,
    kAltX = 45,
    kHome = 71,
    kF2 = 60,
    kUp = 72,
    kPgUp = 73,
    kLeft = 75,
    kRight = 77,
    kEnd = 79,
    kDown = 80,
    kPgDn = 81,
    kCtrlPgDn = 118,
    kAlt3 = 122,
    kAlt7 = 126,
    kAlt0 = 129,
    kCtrlPgUp = 132,
};
// These keys arrive as plain characters and are queued without Ext. Ctrl with a letter gives the
// letter's place in the alphabet, so Ctrl-T is 20.
constexpr uint16_t kEsc = 27, kTab = 9, kBackspace = 8, kCtrlB = 2, kCtrlK = 11, kCtrlL = 12,
                   kCtrlT = 20;

// The tag carries the page number, counted from 1, so a test can tell from the first line which
// page was really read.
std::vector<std::string> Pages(int n) {
    std::vector<std::string> pages;
    for (int i = 1; i <= n; ++i)
        pages.push_back(ViewerDocumentTest::Page("PAGE" + std::to_string(i), 3));
    return pages;
}

// An overlay of `lines` lines whose second line is `width` characters with its line feed.
void Overlay(int lines, int width) { ViewerScreenTest::SetLetterOverlay(lines, width - 1); }

TEST_F(KeyLoop, PlusMinusTabAndShiftTabStopAtTheirLimits) {
    struct Case {
        const char* what;
        int lines, width;
        uint16_t key;
        int16_t start_col, start_row;
        std::vector<int> seen;  // view_row (for + -) or view_col after each of four keys
    };
    // The limits follow from a page area of 24 rows by 80 columns. On 66 lines the last scroll
    // position is 66 - 24 = 42, so + goes 15, 30, 42 and stays there. A width of 133 allows 133 -
    // 80 = 53 columns, so Tab goes 15, 30, 45, 53. An overlay smaller than the page area does not
    // scroll at all.
    const Case cases[] = {
        {"+ on 66 lines", 66, 81, '+', 0, 0, {15, 30, 42, 42}},
        {"+ on 20 lines", 20, 81, '+', 0, 0, {0, 0, 0, 0}},
        {"- from 42", 66, 81, '-', 0, 42, {27, 12, 0, 0}},
        {"Tab on 133 columns", 30, 133, kTab, 0, 0, {15, 30, 45, 53}},
        {"Tab past the limit", 30, 133, kTab, 45, 0, {53, 53, 53, 53}},
        {"Tab on a narrow overlay", 30, 60, kTab, 0, 0, {0, 0, 0, 0}},
        {"Shift-Tab from 53", 30, 133, Ext(kShiftTab), 53, 0, {38, 23, 8, 0}},
        {"Right at the right edge", 30, 133, Ext(kRight), 52, 0, {53, 53, 53, 53}},
        {"Left at the left edge", 30, 133, Ext(kLeft), 1, 0, {0, 0, 0, 0}},
        {"Down at the bottom", 30, 81, Ext(kDown), 0, 5, {6, 6, 6, 6}},
        {"Up at the top", 30, 81, Ext(kUp), 0, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        Overlay(c.lines, c.width);
        // The view position is set before the document is opened, and opening keeps it, so the
        // first key already works from the case's start.
        D.view_col = c.start_col;
        D.view_row = c.start_row;
        OpenDocument(Pages(1));
        for (int i = 0; i < 4; ++i) display.keys.push_back(c.key);
        display.keys.push_back(kEsc);
        ViewerKeyLoop();
        // One state is recorded at each key wait. Entry 0 is taken before the first key, entry i +
        // 1 shows the effect of key i, and the wait that Esc answers supplies the fifth.
        ASSERT_EQ(display.states.size(), 5u);
        const bool rows = c.key == '+' || c.key == '-' || c.key == Ext(kDown) || c.key == Ext(kUp);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rows ? display.states[i + 1].view_row : display.states[i + 1].view_col,
                      c.seen[i])
                << i;
    }
}

TEST_F(KeyLoop, PagingWithATypedStep) {
    struct Case {
        const char* what;
        int32_t start;
        std::vector<uint16_t> keys;
        int32_t page;
    };
    // Digits build up a number that the next paging key uses: 1 and 2 make 12, so page 10 becomes
    // 22. The result is held within the document, so 98 + 5 stops at 100. A scroll drops the
    // number, while a cursor move that does not scroll keeps it. Eleven nines wrap to 1215752191
    // in 32 bits, still positive and far past the end, hence page 100.
    const Case cases[] = {
        {"PgDn", 1, {Ext(kPgDn)}, 2},
        {"5 PgDn near the end", 98, {'5', Ext(kPgDn)}, 100},
        {"5 PgUp near the start", 3, {'5', Ext(kPgUp)}, 1},
        {"1 2 PgDn", 10, {'1', '2', Ext(kPgDn)}, 22},
        {"1 2 PgUp", 50, {'1', '2', Ext(kPgUp)}, 38},
        {"1 2, a cursor move, PgDn",
         10,
         {Ext(kF7), '1', '2', Ext(kUp), Ext(kDown), Ext(kPgDn)},
         22},
        {"1 2, a scroll, PgDn", 10, {'1', '2', Ext(kDown), Ext(kPgDn)}, 11},
        {"a number beyond 32 bits wraps",
         10,
         {'9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', Ext(kPgDn)},
         100},
        {"Ctrl-PgDn", 7, {Ext(kCtrlPgDn)}, 100},
        {"Ctrl-PgUp", 7, {Ext(kCtrlPgUp)}, 1},
        {"0 PgDn is one page", 7, {'0', Ext(kPgDn)}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        Overlay(30, 81);
        OpenDocument(Pages(100));
        // Only the page number is changed here, and the lines of page 1 stay loaded. The text
        // check below therefore proves that the paging key read its page and did not merely count.
        viewer_doc.cur_page = c.start;
        for (uint16_t k : c.keys) display.keys.push_back(k);
        display.keys.push_back(kEsc);
        ViewerKeyLoop();
        EXPECT_EQ(viewer_doc.cur_page, c.page);
        // The last state is the one at the wait for Esc: paging has used up the typed number, so a
        // second PgDn would move one page.
        EXPECT_EQ(display.states.back().page_step, 0);
        // The blanks of the data line show the overlay's letter, so this compares the merged page
        // and not the raw text. Twelve characters are enough to hold even the longest number, 100.
        EXPECT_EQ(std::string(viewer_doc.view_lines.line[0]).substr(0, 12),
                  ("PAGE" + std::to_string(c.page) + "aLINEa0aaaaaa").substr(0, 12));
    }
}

TEST_F(KeyLoop, PagingBeyondTheEndsIsRefusedWithAMessageOrNothing) {
    struct Case {
        int32_t start;
        uint16_t key;
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {3, Ext(kPgDn), " YOU HAVE REACHED THE LAST PAGE! "},
        {1, Ext(kPgUp), " YOU HAVE REACHED THE FIRST PAGE!"},
        {3, Ext(kCtrlPgDn), ""},
        {1, Ext(kCtrlPgUp), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        NextCase();
        Overlay(30, 81);
        OpenDocument(Pages(3));
        // The first key brings the document to the case's start page: Ctrl-PgDn goes to page 3,
        // while Home only fills the slot on page 1. Both cases thus use one key, and the shots
        // below have the same numbers. Where no box appears, the space reaches the loop itself and
        // does nothing there.
        display.keys = {uint16_t(c.start == 3 ? Ext(kCtrlPgDn) : Ext(kHome)), c.key, ' ', kEsc};
        ViewerKeyLoop();
        EXPECT_EQ(viewer_doc.cur_page, c.start);
        if (c.message[0]) {
            // The box waits for its key; then the same page comes back.
            ASSERT_EQ(display.screens.size(), 4u);
            bool shown = false;
            for (int r = 1; r <= 25; ++r) shown |= RowText(r).find(c.message) != std::string::npos;
            EXPECT_FALSE(shown);
            const std::vector<uint8_t>& box = display.screens[2];
            std::string text;
            // A recorded screen alternates character and attribute bytes, so every second byte
            // makes up the text.
            for (size_t i = 0; i < box.size(); i += 2) text += char(box[i]);
            EXPECT_NE(text.find(c.message), std::string::npos);
            EXPECT_NE(text.find("Press space bar to continue . . . "), std::string::npos);
            // Shot 1 was taken before the refused key and shot 3 after the box was answered. Their
            // equality, attributes included, shows that the box left nothing behind.
            EXPECT_EQ(display.screens[3], display.screens[1]);
        } else {
            ASSERT_EQ(display.screens.size(), 4u);
            EXPECT_EQ(display.screens[2], display.screens[1]);
            EXPECT_EQ(display.states[2].page_step, display.states[1].page_step);
        }
    }
}

TEST_F(KeyLoop, KeysWithoutActionDoNotEvenRedraw) {
    Overlay(30, 81);
    OpenDocument(Pages(3));
    // A typed step survives them; any redraw would have cleared it.
    display.keys = {'5', Ext(kF8), Ext(kF10), Ext(kF9), 'x', kEsc};
    ViewerKeyLoop();
    // Six keys make six waits. Entry 0 comes before the 5 is typed and entry 1 after it, so
    // entries 2 to 5 show the effect of the four keys without action.
    ASSERT_EQ(display.states.size(), 6u);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(display.states[i].page_step, 5) << i;
        EXPECT_EQ(display.screens[i], display.screens[1]) << i;
    }
}

TEST_F(KeyLoop, BlockFollowsTheCursorAndTheTitleLockComesBack) {
    Overlay(30, 81);
    OpenDocument(Pages(1));
    // Cursor mode, a title lock at column 1, row 1 (nothing locked), then the block.
    display.keys = {Ext(kF7), kCtrlT, kCtrlB, Ext(kDown), Ext(kDown), Ext(kDown)};
    for (int i = 0; i < 5; ++i) display.keys.push_back(Ext(kRight));
    display.keys.push_back(kCtrlB);
    display.keys.push_back(kEsc);
    ViewerKeyLoop();
    // The cursor started at column 2, row 2.
    EXPECT_EQ(D.marked_block[0], 2);
    EXPECT_EQ(D.marked_block[1], 2);
    // Three steps down and five to the right take the moving corner from 2, 2 to 7, 5. The corners
    // are stored as column, row, column, row.
    EXPECT_EQ(D.marked_block[2], 7);
    EXPECT_EQ(D.marked_block[3], 5);
    EXPECT_EQ(D.block_extending, 0);
    // The lock was set before the block began and has to be on again once the block ends, with the
    // reminder to restore it cleared.
    EXPECT_EQ(D.title_lock, 1);
    EXPECT_EQ(D.relock_after_block, 0);
    // While it was extended the block showed in reverse: four lines of six columns.
    const std::vector<uint8_t>& before_end = display.screens[display.screens.size() - 2];
    auto attr = [&](int col, int row) {
        // Each cell takes two bytes with the attribute second, and columns and rows count from 1.
        // Cell 2, 2 has its attribute at (80 + 1) * 2 + 1 = 163.
        return before_end[(size_t(row - 1) * 80 + size_t(col - 1)) * 2 + 1];
    };
    // The range goes one cell beyond the block on each side, so a block painted too large fails as
    // well as one painted too small.
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(attr(col, row), row >= 2 && row <= 5 && col >= 2 && col <= 7 ? 0x70 : 0x07)
                << col << "," << row;
}

TEST_F(KeyLoop, BlockKeysKeepCornersInsideTheNumbering) {
    // Ctrl-K during an extension also ends it: the next moves leave the block empty.
    Overlay(30, 81);
    OpenDocument(Pages(1));
    display.keys = {Ext(kF7), kCtrlB, Ext(kDown), kCtrlK, Ext(kDown), Ext(kRight), kEsc};
    ViewerKeyLoop();
    EXPECT_EQ(D.block_extending, 0);
    EXPECT_EQ(IsBlockSet(D.marked_block), 0);
    // Corners count from 1, so four zeros mean no block. The moves after Ctrl-K must not write the
    // cursor into them again.
    for (int16_t v : D.marked_block) EXPECT_EQ(v, 0);
}

// The page index holds pages 1 to total_pages and at most kPageIndexEntries of them; a page
// outside it moves nothing.
TEST_F(KeyLoop, SeekPageKeepsInsideTheIndex) {
    Overlay(30, 81);
    OpenDocument(Pages(3));
    const long page3 = viewer_doc.page_index[2];
    ASSERT_GT(page3, 0);
    struct Case {
        int32_t page, total;
        bool found;
        long at;
    } cases[] = {
        {1, 3, true, 0},
        {3, 3, true, page3},
        {0, 3, false, 5},
        {4, 3, false, 5},
        {kPageIndexEntries, kPageIndexEntries + 5, true, 0},
        {kPageIndexEntries + 1, kPageIndexEntries + 5, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " of " + std::to_string(c.total));
        // The total is overwritten so that the bounds can be tested without a document of that
        // many pages. Entries beyond the three real pages were not filled, so the last entry of
        // the index leads to position 0.
        viewer_doc.total_pages = c.total;
        // Starting from 5 tells a refused seek, which leaves the file there, from a successful one
        // to position 0.
        std::fseek(viewer_doc.doc_fp, 5, SEEK_SET);
        EXPECT_EQ(SeekPage(c.page), c.found);
        EXPECT_EQ(std::ftell(viewer_doc.doc_fp), c.at);
    }
}

TEST_F(KeyLoop, CtrlLMarksTheWholeLineUnderTheCursor) {
    struct Case {
        const char* what;
        int lines;
        int16_t view_row;
        int16_t block[4];
    };
    const Case cases[] = {
        // Row 4 under view_row 3 is merged line 7; the second overlay line is 80 + 1 wide.
        {"the line under the cursor", 30, 3, {1, 7, 80, 7}},
        // Without a second overlay line the block still starts and ends at column 1.
        {"a one-line overlay", 1, 0, {1, 4, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        Overlay(c.lines, 81);
        D.view_row = c.view_row;
        OpenDocument(Pages(1));
        // F7 starts the cursor on row 2, so two Downs bring it to row 4. Ctrl-L adds the scroll
        // position to that row and needs no open block beforehand.
        display.keys = {Ext(kF7), Ext(kDown), Ext(kDown), kCtrlL, kEsc};
        ViewerKeyLoop();
        EXPECT_EQ(std::vector<int16_t>(D.marked_block, D.marked_block + 4),
                  std::vector<int16_t>(c.block, c.block + 4));
    }
}

TEST_F(KeyLoop, TitleLockStopsTheCursorAndTheScroll) {
    Overlay(60, 81);
    D.view_row = 3;
    OpenDocument(Pages(1));
    display.keys = {Ext(kF7), Ext(kEnd)};
    // From column 80, row 24 up to row 5, left to column 10: the lock's corner.
    for (int i = 0; i < 19; ++i) display.keys.push_back(Ext(kUp));
    for (int i = 0; i < 70; ++i) display.keys.push_back(Ext(kLeft));
    display.keys.push_back(kCtrlT);
    display.keys.push_back(Ext(kHome));  // the cursor to the home position of the lock
    for (int i = 0; i < 3; ++i) display.keys.push_back(Ext(kUp));
    display.keys.push_back(kEsc);
    ViewerKeyLoop();
    EXPECT_EQ(D.title_lock, 1);
    // The lock holds what lies left of and above the cursor: column 10 locks 9 columns and row 5
    // locks 4 rows. It also remembers the scroll position it was set at, here 3.
    EXPECT_EQ(D.lock_cols, 9);
    EXPECT_EQ(D.lock_rows, 4);
    EXPECT_EQ(D.lock_view_row, 3);
    // Home put the cursor at 10, 5 and the scroll at 0, which the lock raised to 3; Up then
    // only tries to scroll, and never above the lock's row.
    const auto& s = display.states;
    // The last four states are those after Home and after each of the three Ups. The fourth from
    // the end therefore shows Home alone.
    EXPECT_EQ(s[s.size() - 4].col, 10);
    EXPECT_EQ(s[s.size() - 4].row, 5);
    for (size_t i = s.size() - 4; i < s.size(); ++i) {
        EXPECT_EQ(s[i].view_row, 3) << i;
        EXPECT_EQ(s[i].row, 5) << i;
    }
}

TEST_F(KeyLoop, BackFromTheWideModeTheCursorStaysOnThePage) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;  // after F7 and F2 into the wide mode
        int16_t title_lock;
    };
    const Case cases[] = {
        // The wide screen's last page cell is beyond the normal screen, whose own last
        // row is the status line.
        {"the cursor at the wide screen's corner", {Ext(kEnd), Ext(kF2)}, 0},
        // A lock set there: Home on the normal screen goes to the cell after the lock.
        {"the home of a title lock set in the wide mode",
         {Ext(kEnd), Ext(kUp), kCtrlT, Ext(kF2), Ext(kHome)},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        // The wide mode is added to the adapter and entered into viewer_screen by hand, in place
        // of a start with QZ_VGA. Both are needed, because F2 takes the mode from viewer_screen
        // and the adapter must then be able to show it.
        pc_add_text_mode(pc_text_mode{0x54, 43, 132, false});
        ViewerScreen& v = viewer_screen;
        v.normal_mode = screen_state.screen_mode;
        v.normal_rows = 25;
        v.normal_cols = 80;
        v.alt_mode = 0x54;
        v.alt_rows = 43;
        v.alt_cols = 132;
        v.normal_mode_on = 1;
        // A width of 133 is 132 characters and the line feed, so the overlay fills the wide screen
        // and the cursor can reach its last column.
        Overlay(66, 133);
        OpenDocument(Pages(1));
        display.keys = {Ext(kF7), Ext(kF2)};
        display.keys.insert(display.keys.end(), c.keys.begin(), c.keys.end());
        display.keys.push_back(kEsc);
        ViewerKeyLoop();
        EXPECT_EQ(screen_state.screen_rows, 25);
        EXPECT_EQ(D.title_lock, c.title_lock);
        // Both cases end at the last page cell of the normal screen. The column comes back from
        // 132 to 80, and the row stops at 24 because row 25 holds the status line.
        EXPECT_EQ(display.states.back().col, 80);
        EXPECT_EQ(display.states.back().row, 24);
    }
}

TEST_F(KeyLoop, MaskingSwitchesUnlessForced) {
    // The first overlay line has character 254 in every cell, and a data cell under it shows blank
    // while masking is on. The P of PAGE1 in the top left cell thus tells the state. Unforced,
    // each Backspace flips it; forced, the cell stays blank.
    SetOverlay({std::string(10, char(254)), std::string(10, '.')});
    struct {
        int16_t forced;
        std::vector<char> first_cell;
    } cases[] = {
        {0, {'P', ' ', 'P'}},
        {1, {' ', ' ', ' '}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forced);
        D.masking = c.forced;
        D.masking_forced = c.forced;
        OpenDocument(Pages(1));
        // The cases run without NextCase, so the shots of the one before have to be dropped for
        // the count and the indexes below to hold.
        display.screens.clear();
        display.keys = {kBackspace, kBackspace, kEsc};
        ViewerKeyLoop();
        ASSERT_EQ(display.screens.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(char(display.screens[i][0]), c.first_cell[i]) << i;
        CloseDocFile();
    }
}

TEST_F(KeyLoop, BandKeys) {
    Overlay(30, 81);
    OpenDocument(Pages(1));
    display.keys = {Ext(kAlt3), Ext(kAlt7), kEsc};
    ViewerKeyLoop();
    EXPECT_EQ(D.greenbar_height, 3);
    EXPECT_EQ(D.greenbar_attr_a, 0x47);
    EXPECT_EQ(D.greenbar_attr_b, 0x74);
    std::string rows;
    for (int r = 1; r <= 7; ++r)
        rows += CellAt(10, r).attr == 0x47 ? 'a' : CellAt(10, r).attr == 0x74 ? 'b' : '?';
    // Bands of three rows alternate, beginning with the second attribute: rows 1 to 3 have 0x74,
    // rows 4 to 6 have 0x47, and row 7 starts over.
    EXPECT_EQ(rows, "bbbaaab");
    // Esc left the document open and the bands set, so a second run of the loop can show that
    // Alt-0 takes them away.
    display.keys = {Ext(kAlt0), kEsc};
    ViewerKeyLoop();
    EXPECT_EQ(CellAt(10, 1).attr, 0x07);
}

TEST_F(KeyLoop, EveryLeavingKeyEndsTheLoopAfterTheBlockTakesTheCursor) {
    const uint16_t keys[] = {kEsc, 'E', 'e', Ext(kF3), Ext(kAltX)};
    for (uint16_t key : keys) {
        SCOPED_TRACE(key);
        NextCase();
        Overlay(30, 81);
        OpenDocument(Pages(1));
        // Down moves the cursor from row 2 to row 3, and the leaving key follows with the block
        // still being extended. The corner must take that last move before the loop ends, or the
        // block would lack the row.
        display.keys = {Ext(kF7), kCtrlB, Ext(kDown), key};
        ViewerKeyLoop();
        EXPECT_TRUE(display.keys.empty());
        EXPECT_EQ(D.marked_block[3], 3);
        EXPECT_EQ(CellAt(2, 3).attr, 0x70);  // the page was painted once more with it
    }
}

TEST_F(KeyLoop, RefusedPageEndsTheLoopWithItsMessage) {
    Overlay(30, 81);
    OpenDocument({Page("ONE", 3), Page("TWO", 99), Page("THREE", 3)}, 2);
    // The space answers the message of the failed read. The x has to stay in the queue, since a
    // loop that asked for one more key would have taken it.
    display.keys = {Ext(kPgDn), ' ', 'x'};
    ViewerKeyLoop();
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);
    ASSERT_EQ(display.keys.size(), 1u) << "the loop read on after the failed page";
    // Shot 0 is the wait before PgDn, and shot 1 is the message waiting for its key.
    std::string text;
    for (size_t i = 0; i < display.screens[1].size(); i += 2) text += char(display.screens[1][i]);
    EXPECT_NE(text.find("Total Data Lines Exceeds 100. --> Proc(ReadPage)"), std::string::npos);
}

}  // namespace
