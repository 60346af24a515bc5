// The DOS console over the emulated PC: key input without echo, and output at the cursor.
#include <gtest/gtest.h>

#include "dos/dos.h"
#include "pc/pc.h"

#include <string>

namespace {

std::string Row(int row, int cols) {
    pc_screen_view v = pc_view();
    std::string s;
    for (int c = 0; c < cols; ++c) s += char(v.cells[(row * v.cols + c) * 2]);
    return s;
}

TEST(DosConsole, ExtendedKeyGivesZeroThenItsScanCode) {
    pc_reset();
    pc_key_push(uint16_t(pc_scan_f1 << 8));  // F1
    pc_key_push(0x1E61);                     // "a"
    pc_key_push(0x1C0D);                     // Enter
    EXPECT_EQ(dos_con_getch(), 0);
    EXPECT_EQ(dos_con_getch(), 59);
    EXPECT_EQ(dos_con_getch(), 'a');
    EXPECT_EQ(dos_con_getch(), 13);
}

TEST(DosConsole, OutputWritesAtTheCursorAndLineFeedsStartANewLine) {
    pc_reset();
    dos_con_puts("AB\r\nC");
    EXPECT_EQ(Row(0, 3), "AB ");
    EXPECT_EQ(Row(1, 2), "C ");
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.cursor_row, 1);
    EXPECT_EQ(v.cursor_col, 1);

    // The console stream is a DOS text stream: "\n" goes out as CR LF.
    fprintf(dos_con_stream(), "\n%s\n", "Batching");
    EXPECT_EQ(Row(2, 8), "Batching");
    v = pc_view();
    EXPECT_EQ(v.cursor_row, 3);
    EXPECT_EQ(v.cursor_col, 0);

    FILE* con = dos_fopen("CON", "w");
    ASSERT_NE(con, nullptr);
    fputs("Z\n", con);
    fclose(con);
    EXPECT_EQ(Row(3, 1), "Z");
    EXPECT_EQ(dos_fopen("CON", "r"), nullptr);
}

}  // namespace
