/*
 * Compares the snapshot of a small hand-built screen with its exact text, and takes code page 437
 * codes to Unicode and back.
 */
#include "term/snapshot.h"
#include "term/cp437.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TermSnapshot, HeaderRowsGlyphsAndAttributes) {
    const int rows = 3, cols = 4;
    std::vector<uint8_t> cells(rows * cols * 2);
    for (size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = ' ';
        cells[i + 1] = 0x07;
    }
    // A cell is two bytes, character then attribute: row 1, column 2 starts at byte (1 * 4 + 2) *
    // 2 = 12.
    auto put = [&](int r, int c, uint8_t ch, uint8_t a) {
        cells[(r * cols + c) * 2] = ch;
        cells[(r * cols + c) * 2 + 1] = a;
    };
    put(0, 0, 0xDA, 0x1F);
    put(0, 1, 0xC4, 0x1F);
    put(0, 2, 'A', 0x70);  // column 3 stays blank: trailing blanks go
    put(1, 1, 24, 0x07);
    put(1, 2, 25, 0x07);
    put(1, 3, 0, 0x07);  // NUL shows as a blank
    put(2, 3, 254, 0x8F);
    pc_screen_view v{cells.data(), rows, cols, 1, 2, 16, 0, true, true, 3};
    EXPECT_EQ(term_snapshot(v, false),
              "--- screen 3x4 cursor 3,2 lines 16-0\n"
              "┌─A\n"
              " ↑↓\n"
              "   ■\n");
    // Attributes keep the trailing blanks that the text drops: row 0 still ends in 07 for column
    // 3.
    EXPECT_EQ(term_snapshot(v, true),
              "--- screen 3x4 cursor 3,2 lines 16-0\n"
              "┌─A\n"
              " ↑↓\n"
              "   ■\n"
              "--- attributes\n"
              "1F1F7007\n"
              "07070707\n"
              "0707078F\n");
}

TEST(TermCp437, EveryCodeHasAGlyphAndMapsBack) {
    EXPECT_EQ(term_cp437_utf8(14), "♫");
    EXPECT_EQ(term_cp437_utf8(0xB3), "│");
    EXPECT_EQ(term_cp437_utf8(0xFE), "■");
    // Two codes sharing one code point would fail here; code 0 is not tried.
    for (int i = 1; i < 256; ++i) {
        EXPECT_FALSE(term_cp437_utf8(uint8_t(i)).empty());
        EXPECT_EQ(term_cp437_from_unicode(term_cp437_unicode(uint8_t(i))), i) << i;
    }
}

}  // namespace
