/*
 * Checks the emulated video BIOS, its memory and its ports from a program's side. A test makes INT
 * 10h calls, or writes to memory or a port, and reads the effect back through pc_view, the BIOS
 * data area at segment 40h or another call. The machine state is global, so the fixture resets it
 * before each test, and removes QZ_VGA first because pc_reset reads it. Tests that need another
 * adapter or start mode reset again with their own pc_config.
 */
#include "pc/pc.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct PcVideo : ::testing::Test {
    void SetUp() override {
        unsetenv("QZ_VGA");
        pc_reset();
    }
};

TEST_F(PcVideo, ModeSetGetAndGeometry) {
    struct Case {
        uint8_t mode;
        int rows, cols;
        uint16_t segment;
        uint8_t normal_start, normal_end;
    } cases[] = {
        {0x00, 25, 40, 0xB800, 6, 7}, {0x01, 25, 40, 0xB800, 6, 7},   {0x02, 25, 80, 0xB800, 6, 7},
        {0x03, 25, 80, 0xB800, 6, 7}, {0x07, 25, 80, 0xB000, 11, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        pc_int10_call(0x0000 | c.mode);
        pc_regs r = pc_int10_call(0x0F00);
        EXPECT_EQ(r.al(), c.mode);
        EXPECT_EQ(r.ah(), c.cols);
        EXPECT_EQ(r.bh(), 0);
        pc_screen_view v = pc_view();
        EXPECT_EQ(v.rows, c.rows);
        EXPECT_EQ(v.cols, c.cols);
        EXPECT_EQ(v.cells, pc_video_ptr(c.segment));
        EXPECT_EQ(v.cursor_start, c.normal_start);
        EXPECT_EQ(v.cursor_end, c.normal_end);
        EXPECT_EQ(pc_peekb(0x40, 0x49), c.mode);
        EXPECT_EQ(pc_peekb(0x40, 0x4A), c.cols);
        // The data area keeps the index of the last row, not the row count: 24 for 25 rows.
        EXPECT_EQ(pc_peekb(0x40, 0x84), c.rows - 1);
    }
}

TEST_F(PcVideo, ModeSetClearsTheScreenAndHomesTheCursor) {
    uint8_t* mem = pc_video_ptr(0xB800);
    mem[0] = 'A';
    mem[1] = 0x1F;
    // The arguments are AX, BX, CX and DX. This puts the cursor at row 10, column 5, so that a DX
    // of 0 after the mode set shows that it was moved home.
    pc_int10_call(0x0200, 0, 0, 0x0A05);
    pc_int10_call(0x0003);
    EXPECT_EQ(mem[0], ' ');
    EXPECT_EQ(mem[1], 0x07);
    pc_regs r = pc_int10_call(0x0300);
    EXPECT_EQ(r.dx, 0);
}

TEST_F(PcVideo, UnknownModeLeavesTheModeAsItWas) {
    // 54h is a mode only when QZ_VGA names it, and the fixture has removed that variable, so mode
    // 3 from the reset must survive.
    pc_int10_call(0x0054);
    EXPECT_EQ(pc_int10_call(0x0F00).al(), 3);
}

TEST_F(PcVideo, SiteExtendedModeFromTheEnvironment) {
    setenv("QZ_VGA", "54,43,132", 1);
    pc_reset();
    // The variable is needed only during pc_reset; the mode it named stays known until the next
    // reset. Its first field is hexadecimal, the other two are decimal.
    unsetenv("QZ_VGA");
    pc_int10_call(0x0054);
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.mode, 0x54);
    EXPECT_EQ(v.rows, 43);
    EXPECT_EQ(v.cols, 132);
    EXPECT_EQ(pc_int10_call(0x0F00).ah(), 132);
    // A value of six characters or fewer names no mode.
    setenv("QZ_VGA", "54,0,0", 1);
    // This reset must also drop the mode 54h that the first value had added.
    pc_reset();
    unsetenv("QZ_VGA");
    EXPECT_EQ(pc_find_mode(0x54), nullptr);
}

TEST_F(PcVideo, WideModeReading) {
    const struct {
        const char* value;
        bool named;
        int mode, rows, cols;
    } cases[] = {
        {"54,43,132", true, 0x54, 43, 132},
        {"5a,50,132", true, 0x5A, 50, 132},
        {"0054,43,132", true, 0x54, 43, 132},
        {"54,0,0", false, 0, 0, 0},  // six characters or fewer
        {nullptr, false, 0, 0, 0},
        {"54,43,132,9", false, 0, 0, 0},       // a fourth field
        {"5G,43,132", false, 0, 0, 0},         // not hexadecimal
        {"154,43,132", false, 0, 0, 0},        // no BIOS mode number
        {"54,43,132,,,,,,,", false, 0, 0, 0},  // more than 15 characters
        {"54,+43,132", false, 0, 0, 0},
        {"54,43,", false, 0, 0, 0},
        {"54,200,200", false, 0, 0, 0},  // more than a video segment holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // The starting values are markers: a refused text must leave mode 99h in place, and an
        // accepted one must turn mono from true to false.
        pc_text_mode m{0x99, 1, 1, true};
        EXPECT_EQ(pc_parse_wide_mode(c.value, &m), c.named);
        if (!c.named) {
            EXPECT_EQ(m.mode, 0x99);
            continue;
        }
        EXPECT_EQ(m.mode, c.mode);
        EXPECT_EQ(m.rows, c.rows);
        EXPECT_EQ(m.cols, c.cols);
        EXPECT_FALSE(m.mono);
    }
}

TEST_F(PcVideo, CursorShapeRoundTrip) {
    struct Case {
        uint8_t start, end;
        bool hidden;
    } cases[] = {{6, 7, false}, {0, 7, false}, {11, 12, false}, {16, 0, true}, {0x20, 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.start) << "-" << int(c.end));
        // CH carries the start line and CL the end line. Function 3 must give both back unchanged
        // even for the two shapes that hide the cursor, so a program can save and restore them.
        pc_int10_call(0x0100, 0, uint16_t(c.start << 8 | c.end));
        pc_regs r = pc_int10_call(0x0300);
        EXPECT_EQ(r.ch(), c.start);
        EXPECT_EQ(r.cl(), c.end);
        EXPECT_EQ(pc_view().cursor_hidden, c.hidden);
    }
}

TEST_F(PcVideo, CursorPositionIsKeptPerPage) {
    pc_int10_call(0x0200, 0x0000, 0, 0x0304);  // page 0: row 3, column 4
    pc_int10_call(0x0200, 0x0100, 0, 0x0506);  // page 1: row 5, column 6
    EXPECT_EQ(pc_int10_call(0x0300, 0x0000).dx, 0x0304);
    EXPECT_EQ(pc_int10_call(0x0300, 0x0100).dx, 0x0506);
    // Function 5 shows page 1, and the view follows it to that page's own cursor and cells. Pages
    // lie 1000h (4096) bytes apart although 80 x 25 cells fill only 4000.
    pc_int10_call(0x0501);
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.cursor_row, 5);
    EXPECT_EQ(v.cursor_col, 6);
    EXPECT_EQ(v.cells, pc_video_ptr(0xB800, 0x1000));
    EXPECT_EQ(pc_int10_call(0x0F00).bh(), 1);
}

TEST_F(PcVideo, EgaInformationAnsweredUnlessPlainCga) {
    struct Case {
        pc_adapter adapter;
        bool answers;
    } cases[] = {{pc_adapter::vga, true}, {pc_adapter::mono, true}, {pc_adapter::cga, false}};
    for (const auto& c : cases) {
        pc_reset(pc_config{c.adapter, 3, false});
        // CX goes in as FFFFh, a marker that is still there afterwards if the adapter does not
        // answer the call.
        pc_regs r = pc_int10_call(0x1200, 0x0010, 0xFFFF);
        EXPECT_EQ(r.cx != 0xFFFF, c.answers) << int(c.adapter);
    }
}

TEST_F(PcVideo, MonoAdapterStartsInMode7AtB000) {
    // The configuration asks for mode 3, but a mono adapter comes up in mode 7 all the same.
    pc_reset(pc_config{pc_adapter::mono, 3, false});
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.mode, 7);
    EXPECT_EQ(v.cells, pc_video_ptr(0xB000));
    EXPECT_EQ(v.cursor_start, 11);
}

TEST_F(PcVideo, StartModeIsTheOneFoundAtStart) {
    pc_reset(pc_config{pc_adapter::cga, 1, false});
    EXPECT_EQ(pc_int10_call(0x0F00).al(), 1);
    EXPECT_EQ(pc_view().cols, 40);
}

TEST_F(PcVideo, ShadowBufferOnlyWithAMultitasker) {
    uint8_t* screen = pc_video_ptr(0xB800);
    pc_regs r;
    r.ax = 0xFE00;
    r.es_di = screen;
    pc_int10(r);
    EXPECT_EQ(r.es_di, screen);  // no multitasker: ES:DI unchanged

    pc_reset(pc_config{pc_adapter::vga, 3, true});
    // ES:DI is an input as well as the result: the caller passes the screen address it assumes and
    // gets back the one it must write to.
    r.es_di = screen;
    pc_int10(r);
    ASSERT_NE(r.es_di, screen);
    auto* shadow = static_cast<uint8_t*>(r.es_di);
    shadow[0] = 'S';
    screen[2] = 'V';
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.cells, shadow);
    EXPECT_EQ(v.cells[0], 'S');
    EXPECT_NE(v.cells[2], 'V');  // writes behind the multitasker's back are not seen
}

TEST_F(PcVideo, RetraceBitTogglesSoWaitLoopsEnd) {
    // The snow-free copy: wait while the retrace lasts, then until the next one begins.
    int reads = 0;
    while ((pc_inp(0x3DA) & 0x08) && reads < 1000) ++reads;
    // Both loops share one count, so a bit that never changes ends in a failure here and not in an
    // endless loop.
    EXPECT_LT(reads, 1000);
    while (!(pc_inp(0x3DA) & 0x08) && reads < 1000) ++reads;
    EXPECT_LT(reads, 1000);
    bool seen_clear = false, seen_set = false;
    // The conditional picks one of the two flags and sets it, so each read records the state it
    // saw.
    for (int i = 0; i < 64; ++i) (pc_inp(0x3DA) & 0x08 ? seen_set : seen_clear) = true;
    EXPECT_TRUE(seen_set && seen_clear);
}

TEST_F(PcVideo, ModeControlPortBlanksTheDisplay) {
    uint8_t bios = pc_peekb(0x40, 0x65);
    EXPECT_EQ(bios, 0x29);  // mode 3, video enabled
    // 29h & 37h is 21h: only bit 3, the video enable, goes off.
    pc_outp(0x3D8, bios & 0x37);
    EXPECT_FALSE(pc_view().video_enabled);
    pc_outp(0x3D8, bios);
    EXPECT_TRUE(pc_view().video_enabled);
    EXPECT_EQ(pc_inp(0x3D9), 0xFF);
}

TEST_F(PcVideo, WritesThroughPointersAndPokesCountAsChanges) {
    uint64_t g = pc_generation();
    // A store through a plain pointer goes unnoticed by itself; pc_touch reports it. pc_pokeb
    // needs no such call.
    pc_touch();
    EXPECT_GT(pc_generation(), g);
    g = pc_generation();
    pc_pokeb(0xB800, 0, 'x');
    EXPECT_GT(pc_generation(), g);
    EXPECT_EQ(pc_peekb(0xB800, 0), 'x');
    // B800:8000 is address C0000h, just past the video memory; such an address gives null.
    EXPECT_EQ(pc_video_ptr(0xB800, 0x8000), nullptr);
    EXPECT_EQ(pc_video_ptr(0xA000), nullptr);
}

// Reads one row of the page in view. Each cell is a character byte followed by its attribute,
// hence the step of 2. Trailing blanks are dropped and leading ones kept, so an empty row gives
// "".
std::string row_text(int row) {
    pc_screen_view v = pc_view();
    std::string s;
    for (int c = 0; c < v.cols; ++c) s += char(v.cells[(row * v.cols + c) * 2]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void teletype(const char* text) {
    // The cast to uint8_t keeps a character above 7Fh from being sign-extended over the function
    // number in AH.
    for (const char* p = text; *p; ++p) pc_int10_call(uint16_t(0x0E00 | uint8_t(*p)));
}

TEST_F(PcVideo, TeletypeControlsAndScrolling) {
    // The backspace only moves the cursor, so "c" replaces "b"; after CR, "X" replaces "a" and
    // leaves the cursor in column 1.
    teletype("ab\bc\rX\n");
    EXPECT_EQ(row_text(0), "Xc");
    pc_regs r = pc_int10_call(0x0300);
    EXPECT_EQ(r.dh(), 1);
    EXPECT_EQ(r.dl(), 1);  // LF keeps the column
    // Fill to the bottom line and go one past: the screen moves up by one line.
    pc_int10_call(0x0200, 0, 0, 0x1800);
    // Function 9 writes CX cells without moving the cursor, so "last" still starts in column 0.
    pc_int10_call(0x0920, 0x001E, 80);  // bottom line blue on yellow
    teletype("last\r\n");
    EXPECT_EQ(row_text(23), "last");
    EXPECT_EQ(row_text(24), "");
    EXPECT_EQ(pc_view().cells[(24 * 80) * 2 + 1],
              0x1E);             // new line takes the attribute at the cursor
    EXPECT_EQ(row_text(0), "");  // the line below "Xc" is now the top one
    // A line that runs past the last column wraps.
    pc_int10_call(0x0200, 0, 0, 0x0000);
    for (int i = 0; i < 81; ++i) pc_int10_call(0x0E00 | 'w');
    EXPECT_EQ(row_text(0), std::string(80, 'w'));
    EXPECT_EQ(row_text(1), "w");
}

TEST_F(PcVideo, ScrollWindowAndCharacterServices) {
    // Rows 0 to 4 each get ten copies of their own digit, so every moved cell shows which row it
    // came from.
    for (int row = 0; row < 5; ++row) {
        pc_int10_call(0x0200, 0, 0, uint16_t(row << 8));
        pc_int10_call(uint16_t(0x0900 | ('0' + row)), 0x0007, 10);
    }
    // Within columns 0-4 row 3 moves to row 1, and rows 2 and 3 are blanked with the attribute in
    // BH, 70h. Columns 5-9 stay, which gives "33333" before "11111" in row 1.
    pc_int10_call(0x0602, 0x7000, 0x0100, 0x0304);  // rows 1-3, columns 0-4, up by 2
    EXPECT_EQ(row_text(1), "3333311111");
    EXPECT_EQ(row_text(2), "     22222");
    EXPECT_EQ(row_text(3), "     33333");
    EXPECT_EQ(pc_view().cells[(3 * 80) * 2 + 1], 0x70);
    pc_int10_call(0x0701, 0x0700, 0x0000, 0x0009);  // row 0 down by 1 within itself: blanked
    EXPECT_EQ(row_text(0), "");
    // Row 4, column 7 lies outside both scrolled windows, so its digit and attribute must be
    // untouched.
    pc_int10_call(0x0200, 0, 0, 0x0407);
    pc_regs r = pc_int10_call(0x0800);
    EXPECT_EQ(r.al(), '4');
    EXPECT_EQ(r.ah(), 0x07);
    // A run of cells stops at the end of the page.
    pc_int10_call(0x0200, 0, 0, 0x184F);
    // The cursor is on the last cell, row 24, column 79, so only one of the 500 cells fits. The
    // cell after it, at byte 4000, must stay blank.
    pc_int10_call(0x0900 | '!', 0x0007, 500);
    EXPECT_EQ(pc_view().cells[(25 * 80 - 1) * 2], '!');
    EXPECT_EQ(pc_video_ptr(0xB800)[25 * 80 * 2], ' ');
}

}  // namespace
