// The merge of a page over its form overlay, the masked print line and the column cutter.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "program/qzglobal.h"
#include "viewer/marked_block.h"
#include "viewer/overlay_merge.h"
#include "viewer/viewer_state.h"
#include "viewer_screen_fixture.h"

namespace {

using Merge = ViewerScreenTest;

std::string Merged(int line) { return viewer_doc.view_lines.line[line]; }

const char kMask = char(254);

TEST_F(Merge, OnlyVisibleAsciiOfThePageCoversTheOverlay) {
    SetOverlay({"ABCDEFGHIJ"});
    // Blank, a control character, DEL, a box-drawing character and an accented letter
    // leave the overlay's character; the letters in between replace it.
    SetPage({std::string("x \x07y\x7F\xC4z\x82!~\r\n")});
    MergeOverlay();
    EXPECT_EQ(Merged(0), "xBCyEFzH!~\n");
}

TEST_F(Merge, MaskedPositionsHidePageTextOnlyWhileMaskingIsOn) {
    struct {
        int16_t masking;
        const char* merged;
        const char* printed;
    } cases[] = {
        {0, "abcde \n", "abcde"},
        {1, "ab  e \n", "ab  e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.masking);
        // Positions 2 and 3 are a masked field that the page fills; the overlay's own 254 at
        // position 5, where the page has nothing, shows as a blank either way.
        SetOverlay({std::string("..") + kMask + kMask + "." + kMask});
        SetPage({"abcde"});
        viewer_display.masking = c.masking;
        MergeOverlay();
        EXPECT_EQ(Merged(0), c.merged);
        EXPECT_STREQ(GetPrintLine(0), c.printed);
    }
    // With masking off the print line is the page line itself.
    viewer_display.masking = 0;
    EXPECT_EQ(GetPrintLine(0), viewer_doc.page_lines.line[0]);
}

TEST_F(Merge, OffsetsShiftThePageAndTextOutsideTheOverlayIsDropped) {
    struct Case {
        const char* what;
        int16_t row_offset, col_offset;
        const char* line0;
        const char* line2;
    };
    const Case cases[] = {
        {"no shift", 0, 0, "AB......\n", "EF......\n"},
        {"two rows down, five right", 2, 5, "........\n", ".....AB.\n"},
        {"cut at the line end", 0, 7, ".......A\n", ".......E\n"},
        {"left of the line", 0, -1, "B.......\n", "F.......\n"},
        {"above the overlay", -2, 0, "EF......\n", "IJ......\n"},
        {"far right", 0, 32000, "........\n", "........\n"},
        {"far left", 0, -32000, "........\n", "........\n"},
        {"far below", 32000, 0, "........\n", "........\n"},
        {"far above", -32000, 0, "........\n", "........\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOverlay({"........", "........", "........"});
        SetPage({"AB\n", "CD\n", "EF\n", "GH\n", "IJ\n"});
        qz_app.overlay_row_offset = c.row_offset;
        qz_app.overlay_col_offset = c.col_offset;
        MergeOverlay();
        EXPECT_EQ(Merged(0), c.line0);
        EXPECT_EQ(Merged(2), c.line2);
        // Nothing is laid on lines the overlay does not have.
        EXPECT_STREQ(viewer_doc.view_lines.line[3], "");
        EXPECT_EQ(viewer_doc.view_lines.line[kPageBufferLines - 1][0], '\0');
    }
}

TEST_F(Merge, PageTextNeverReplacesAnOverlayLineEnd) {
    // A page line longer than its overlay line keeps the overlay line's length and line
    // end; a full-width page line over a full-width overlay line keeps the terminator.
    SetOverlay({"...", std::string(kLineChars - 1, '.')});
    SetPage({"ABCDEFG\n", std::string(kLineChars, 'X')});
    MergeOverlay();
    EXPECT_EQ(Merged(0), "ABC\n");
    EXPECT_EQ(Merged(1), std::string(kLineChars - 1, 'X') + "\n");
}

TEST_F(Merge, PrintLineMasksOnlyWhereTheOverlayHasAMaskedPosition) {
    SetOverlay({std::string("..") + kMask, std::string(2, kMask)});
    SetPage({"abcd", "efgh", "ijkl"});
    viewer_display.masking = 1;
    struct {
        int16_t row_offset, col_offset;
        int line;
        const char* printed;
    } cases[] = {
        {0, 0, 0, "ab d"},  // beyond the end of the overlay line nothing is masked
        {0, 0, 1, "  gh"},  {0, 1, 1, " fgh"},  // the mask moves with the column offset
        {0, 0, 2, "ijkl"},                      // no overlay line under it
        {-5, 0, 0, "abcd"},                     // an overlay row before the first masks nothing
        {0, -3, 0, "abcd"},
    };
    for (const auto& c : cases) {
        qz_app.overlay_row_offset = c.row_offset;
        qz_app.overlay_col_offset = c.col_offset;
        EXPECT_STREQ(GetPrintLine(c.line), c.printed)
            << c.line << " " << c.row_offset << "," << c.col_offset;
    }
    EXPECT_STREQ(GetPrintLine(-1), "");
    EXPECT_STREQ(GetPrintLine(kPageBufferLines), "");
}

TEST(TakeColumns, CutsExactlyTheLengthAsked) {
    struct {
        const char* src;
        int start, len;
        const char* out;
    } cases[] = {
        {"abcdef", 1, 3, "bcd"},
        {"abc", 1, 5, "bc   "},
        {"abc", 7, 2, "  "},
        {"a\tb\x1b"
         "c\n",
         0, 7, "a b c  "},
        {"\xC4\xC4x", 0, 3, "\xC4\xC4x"},  // characters from 128 up stay
        {"abc", -2, 4, "  ab"},
        {"abc", 0, 0, ""},
        {"abc", 0, -4, ""},
    };
    for (const auto& c : cases) {
        char dst[16];
        std::memset(dst, '#', sizeof dst);
        EXPECT_STREQ(TakeColumns(dst, c.src, c.start, c.len), c.out) << c.src << " " << c.start;
    }
}

// The merge works on blocks of a line; a character at a time, by its rule, it reads: every
// overlay line with its 254s as blanks, then each visible page character (33 to 126) at its
// shifted place inside the overlay line's text, as a blank on a 254 while masking is on.
std::vector<std::string> MergedOneByOne(int row_offset, int col_offset, bool masking) {
    const PageBuffer& o = viewer_doc.overlay_lines;
    const PageBuffer& p = viewer_doc.page_lines;
    std::vector<std::string> merged;
    for (int i = 0; i < o.line_count; ++i) {
        std::string line = o.line[i];
        std::replace(line.begin(), line.end(), kMask, ' ');
        merged.push_back(line);
    }
    for (int i = 0; i < p.line_count; ++i) {
        const int target = row_offset + i;
        if (target < 0 || target >= o.line_count) continue;
        const std::string overlay = o.line[target];
        size_t room = overlay.size();
        while (room > 0 && (overlay[room - 1] == '\n' || overlay[room - 1] == '\r')) --room;
        for (int j = 0; p.line[i][j] != '\0'; ++j) {
            const unsigned char c = static_cast<unsigned char>(p.line[i][j]);
            const long pos = long(col_offset) + j;
            if (c < 33 || c > 126 || pos < 0 || pos >= long(room)) continue;
            merged[size_t(target)][size_t(pos)] =
                masking && overlay[size_t(pos)] == kMask ? ' ' : char(c);
        }
    }
    return merged;
}

// Random lines of up to 160 characters: blanks, marks, controls, letters, characters from
// 128 up and line ends, so that blocks and the characters after them meet every case.
std::string RandomLine(std::mt19937& rng, bool overlay) {
    static const char pool[] = {' ', ' ',  ' ',    'a',    'Z',    '!',    '~',  '|',
                                '-', '\t', '\x7F', '\xC4', '\x80', '\x01', '\f', '\r'};
    const int len = int(rng() % 8 == 0 ? rng() % 161 : rng() % 100);
    std::string line;
    for (int j = 0; j < len; ++j) {
        const unsigned r = rng() % 24;
        line += r < sizeof pool ? pool[r] : overlay && r < 20 ? kMask : char('A' + r);
    }
    if (line.size() < 160 && rng() % 4 != 0) line += rng() % 3 ? "\n" : "\r\n";
    return line.substr(0, 160);
}

TEST_F(Merge, BlocksMergeAsOneCharacterAtATime) {
    std::mt19937 rng(20270102);
    for (int trial = 0; trial < 2000; ++trial) {
        PageBuffer& o = viewer_doc.overlay_lines;
        PageBuffer& p = viewer_doc.page_lines;
        o.line_count = int16_t(1 + rng() % 100);
        for (int i = 0; i < kPageBufferLines; ++i)
            std::strcpy(o.line[i], i < o.line_count ? RandomLine(rng, true).c_str() : "");
        // Pages one after another over the same overlay, which between them may change in
        // one character or in its number of lines, as a print and a new document do.
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " step " + std::to_string(step));
            if (step > 0 && rng() % 3 == 0) {
                char* line = o.line[rng() % unsigned(o.line_count)];
                const size_t len = std::strlen(line);
                if (len > 0) line[rng() % len] = rng() % 2 ? kMask : 'M';
            } else if (step > 0 && rng() % 4 == 0) {
                o.line_count = int16_t(1 + rng() % 100);
            }
            p.line_count = int16_t(rng() % 101);
            for (int i = 0; i < kPageBufferLines; ++i)
                std::strcpy(p.line[i], i < p.line_count ? RandomLine(rng, false).c_str() : "");
            qz_app.overlay_row_offset = int16_t(int(rng() % 16) - 3);
            qz_app.overlay_col_offset = int16_t(int(rng() % 60) - 10);
            viewer_display.masking = int16_t(rng() % 2);
            // What an earlier page left in the merged lines must not matter.
            for (auto& line : viewer_doc.view_lines.line) std::memset(line, 'q', sizeof line);
            MergeOverlay();
            const auto want = MergedOneByOne(qz_app.overlay_row_offset, qz_app.overlay_col_offset,
                                             viewer_display.masking == 1);
            for (int i = 0; i < o.line_count; ++i)
                ASSERT_EQ(Merged(i), want[size_t(i)]) << "line " << i;
        }
    }
}

TEST(MarkedBlock, StoresColumnBeforeLineAndCountsAsSetBySixteenBitSum) {
    int16_t block[4] = {9, 9, 9, 9};
    SetBlock(block, 3, 1, 3, 200);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 3);
    EXPECT_EQ(block[2], 200);
    EXPECT_EQ(block[3], 3);
    EXPECT_EQ(IsBlockSet(block), 1);
    SetBlock(block, 0, 0, 0, 0);
    EXPECT_EQ(IsBlockSet(block), 0);
    // 30000 + 30000 + 5536 is 65536: 0 in 16 bits.
    SetBlock(block, 30000, 30000, 0, 5536);
    EXPECT_EQ(IsBlockSet(block), 0);
}

}  // namespace
