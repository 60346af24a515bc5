/*
 * Types keys into the emulated PC's queue, runs the console routines on them and reads the result
 * back from screen memory. Each test starts from a reset machine, and console positions count from
 * 1.
 */
#include "pc/crt.h"
#include "pc/pc.h"

#include <gtest/gtest.h>

namespace {

// A cell is two bytes, character then attribute, hence the step of 2. Trailing blanks are dropped.
std::string row_text(int row) {
    pc_screen_view v = pc_view();
    std::string s;
    for (int c = 0; c < v.cols; ++c) s += char(v.cells[((row - 1) * v.cols + c) * 2]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void type(const char* text) {
    for (const char* p = text; *p; ++p) pc_key_push(uint16_t(uint8_t(*p)));
}

struct Crt : ::testing::Test {
    void SetUp() override { pc_reset(); }
};

TEST_F(Crt, LineInputEchoesAndTakesBackspace) {
    crt_goto(10, 3);
    type("12x\b3");
    pc_key_push(0x3B00);  // F1 is no character of the line
    pc_key_push(0x1C0D);
    EXPECT_EQ(crt_read_line(), "123");
    // The backspace wipes the x, also on screen. Input began in column 10, so nine blanks come
    // first.
    EXPECT_EQ(row_text(3), "         123");
    EXPECT_EQ(crt_col(), 1);
    EXPECT_EQ(crt_row(), 4);
}

TEST_F(Crt, LineInputKeepsAtMostItsLength) {
    type("abcdef\r");
    // The surplus letters are neither returned nor echoed.
    EXPECT_EQ(crt_read_line(3), "abc");
    EXPECT_EQ(row_text(1), "abc");
}

TEST_F(Crt, ClearToEndOfLineAndClearScreen) {
    crt_goto(1, 2);
    crt_write("keep this part");
    crt_goto(6, 2);
    crt_clear_eol();
    EXPECT_EQ(row_text(2), "keep");
    EXPECT_EQ(crt_col(), 6);
    crt_clear_screen();
    EXPECT_EQ(row_text(2), "");
    EXPECT_EQ(crt_col(), 1);
    EXPECT_EQ(crt_row(), 1);
}

TEST_F(Crt, NumbersRightAlignedAndWidenedWhenLonger) {
    EXPECT_EQ(crt_format_real(0.048828125, 6, 3), " 0.049");
    EXPECT_EQ(crt_format_real(500, 6, 0), "   500");
    EXPECT_EQ(crt_format_real(1234567.25, 6, 0), "1234567");
    EXPECT_EQ(crt_format_real(30.140991, 6, 3), "30.141");
    // Every digit of a large number, however many.
    std::string big = crt_format_real(1e70, 6, 2);
    // 1e70 has 71 digits before the point; with ".00" that makes 74 characters.
    EXPECT_EQ(big.size(), 74u) << big;
    EXPECT_EQ(big.substr(0, 17), "10000000000000000");
    EXPECT_EQ(big.substr(71), ".00");
}

}  // namespace
