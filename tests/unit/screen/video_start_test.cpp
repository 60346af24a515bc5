// Video start-up, the BIOS services and VideoCopy.
#include <cctype>
#include <cstring>
#include <string>

#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/video_copy.h"
#include "screen/window.h"
#include "screen_fixture.h"

namespace {

// One adapter and power-on mode with the state expected after start-up. start_mode is what the PC
// begins in, mode what it must end in: the 40-column modes 0 and 1 become the 80-column modes 2
// and 3.
struct StartCase {
    const char* what;
    pc_adapter adapter;
    uint8_t start_mode;
    int16_t mode;
    // Colour text memory is at 0xB800, monochrome at 0xB000.
    uint16_t segment;
    uint16_t snow;
    int16_t normal_start, normal_end;
};

class VideoStart : public ScreenTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(VideoStart, FillsScreenStateForTheAdapter) {
    const StartCase& c = GetParam();
    pc_config cfg;
    cfg.adapter = c.adapter;
    cfg.start_mode = c.start_mode;
    // SetUp has already started a default PC; this starts again from power-on with the adapter of
    // the case.
    StartScreen(cfg);
    EXPECT_EQ(screen_state.screen_mode, c.mode);
    EXPECT_EQ(pc_view().mode, c.mode);
    EXPECT_EQ(screen_state.normal_attr, 0x07);
    EXPECT_EQ(screen_state.reverse_attr, 0x70);
    EXPECT_EQ(screen_state.cur_attr, 0x07);
    // GetShadowVideoBuffer has run as well and leaves the pointer on the adapter's own memory in
    // these configurations.
    EXPECT_EQ(screen_state.screen_ptr, pc_video_ptr(c.segment, 0));
    EXPECT_EQ(screen_state.screen_rows, 25);
    EXPECT_EQ(screen_state.screen_cols, 80);
    EXPECT_EQ(screen_state.cga_snow, c.snow);
    EXPECT_EQ(screen_state.cursor_by_bios, 1);
    EXPECT_EQ(screen_state.win_right, 80);
    EXPECT_EQ(screen_state.win_bottom, 25);
    SetCursorMode(1);
    pc_screen_view v = pc_view();
    EXPECT_EQ(v.cursor_start, c.normal_start);
    EXPECT_EQ(v.cursor_end, c.normal_end);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, VideoStart,
    ::testing::Values(
        StartCase{"mode 1 becomes 3", pc_adapter::vga, 1, 3, 0xB800, 0, 6, 7},
        StartCase{"mode 0 becomes 2 on a CGA, which snows", pc_adapter::cga, 0, 2, 0xB800, 1, 6, 7},
        StartCase{"colour adapter with an EGA BIOS", pc_adapter::vga, 3, 3, 0xB800, 0, 6, 7},
        StartCase{"plain CGA in mode 3", pc_adapter::cga, 3, 3, 0xB800, 1, 6, 7},
        StartCase{"monochrome adapter", pc_adapter::mono, 7, 7, 0xB000, 0, 11, 12}),
    [](const ::testing::TestParamInfo<StartCase>& info) {
        // Test names from the case text: letters and digits only, stable from build to build.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(ColourNumber, NamesUpperCaseColoursOnly) {
    struct {
        const char* name;
        // Names must match exactly, in case and without a trailing blank. An unknown or null name
        // gives 0, the same as BLACK, so a caller cannot tell them apart.
        int16_t number;
    } cases[] = {{"BLACK", 0},   {"BLUE", 1},  {"GREEN", 2}, {"CYAN", 3}, {"RED", 4},
                 {"MAGENTA", 5}, {"BROWN", 6}, {"WHITE", 7}, {"GRAY", 8}, {"magenta", 0},
                 {"GREY", 0},    {"", 0},      {"BLUE ", 0}, {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ColourNumber(c.name), c.number) << (c.name ? c.name : "(null)");
}

using VideoServices = ScreenTest;

TEST_F(VideoServices, CursorModesSetScanLinesAndRecord) {
    struct {
        int16_t mode, start, end;
    } cases[] = {{0, 16, 0}, {1, 6, 7}, {2, 0, 7}};
    for (const auto& c : cases) {
        SetCursorMode(c.mode);
        pc_screen_view v = pc_view();
        EXPECT_EQ(v.cursor_start, c.start) << "mode " << c.mode;
        EXPECT_EQ(v.cursor_end, c.end) << "mode " << c.mode;
        EXPECT_EQ(v.cursor_hidden, c.mode == 0);
        // No window is open, so the shape is recorded for window 0, the whole screen.
        EXPECT_EQ(window_table[0].cursor_start, c.start);
        EXPECT_EQ(window_table[0].cursor_end, c.end);
    }
}

TEST_F(VideoServices, BeforeStartUpCursorShapeIsOnlyRecorded) {
    ResetScreenState();  // the state of a program whose viewer has not run yet
    pc_screen_view before = pc_view();
    SetCursorMode(0);
    pc_screen_view after = pc_view();
    EXPECT_EQ(after.cursor_start, before.cursor_start);
    EXPECT_EQ(after.cursor_end, before.cursor_end);
    EXPECT_FALSE(after.cursor_hidden);
    EXPECT_EQ(window_table[0].cursor_start, 16);
    EXPECT_EQ(window_table[0].cursor_end, 0);
}

TEST_F(VideoServices, InitWindowTableTakesHardwareCursor) {
    pc_regs r;
    r.set_ah(0x02);
    // The BIOS counts from 0 and the window table from 1, so row 9 and column 19 are recorded as
    // 10 and 20.
    r.set_dh(9);
    r.set_dl(19);
    pc_int10(r);
    InitWindowTable();
    const WindowRecord& w = window_table[0];
    EXPECT_EQ(w.cursor_col, 20);
    EXPECT_EQ(w.cursor_row, 10);
    EXPECT_EQ(w.cursor_start, 6);
    EXPECT_EQ(w.cursor_end, 7);
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.right, 80);
    EXPECT_EQ(w.bottom, 25);
    EXPECT_EQ(w.attribute, 0x07);
    // The stack starts with each slot holding its own number.
    for (int i = 0; i < kWindowSlots; ++i) EXPECT_EQ(screen_state.window_stack[i], i);
}

TEST_F(VideoServices, CursorPositionIsRelativeToWindowAndUnclamped) {
    ASSERT_GE(OpenWindow(10, 5, 20, 5, "", nullptr, 0x07, 0x07), 0);
    pc_regs r;
    r.set_ah(0x02);
    r.set_dh(2);  // row 3, above the window
    r.set_dl(4);  // column 5, left of the window
    pc_int10(r);
    int16_t col, row;
    GetCursorPos(col, row);
    // The window's inside starts at column 10, row 5: 5 - 10 + 1 = -4 and 3 - 5 + 1 = -1. Neither
    // is pulled back to 1.
    EXPECT_EQ(col, -4);
    EXPECT_EQ(row, -1);
}

TEST_F(VideoServices, ReadCharAttrGivesCellUnderCursor) {
    screen_state.cur_attr = 0x1E;
    PrintAt(7, 3, "Q");
    // ReadCharAttr reads at the cursor, which PrintAt has left after the "Q".
    GotoXY(7, 3);
    int16_t ch = 0, attr = 0;
    ReadCharAttr(ch, attr);
    EXPECT_EQ(ch, 'Q');
    EXPECT_EQ(attr, 0x1E);
}

TEST(ShadowBuffer, LaterOutputLandsInTheMultitaskersBuffer) {
    // Runs the start-up steps itself instead of using the fixture, because it has to keep the
    // video pointer between InitVideo and GetShadowVideoBuffer.
    RecordingDisplay display;
    pc_set_display(&display);
    pc_config cfg;
    cfg.shadow_buffer = true;
    pc_reset(cfg);
    ResetScreenState();
    InitVideo();
    uint8_t* video = screen_state.screen_ptr;
    GetShadowVideoBuffer();
    InitWindowTable();
    LoadWindowBounds();
    ASSERT_NE(screen_state.screen_ptr, video);
    PrintAt(1, 1, "SHADOW");
    EXPECT_EQ(std::memcmp(screen_state.screen_ptr, "S\x07H\x07", 4), 0);
    EXPECT_NE(video[0], 'S');
    EXPECT_EQ(RowText(1, 1, 6), "SHADOW");  // what the user sees is the shadow buffer
    // Zeroes the screen state and then detaches the display, a local object that must not stay
    // registered after the test.
    ResetScreenState();
    pc_set_display(nullptr);
}

TEST_F(VideoServices, SnowCopyBlanksOnlyWhileCopyingAndCopiesEveryByte) {
    pc_config cfg;
    cfg.adapter = pc_adapter::cga;
    StartScreen(cfg);
    ASSERT_EQ(screen_state.cga_snow, 1);
    // The BIOS keeps its copy of the CGA mode control value here. Blanking during the copy must
    // leave it as it was.
    uint8_t mode_control = pc_peekb(0x0040, 0x0065);
    const char cells[] = "H\x1FI\x1F";
    // The length is in bytes: two cells of character and attribute.
    VideoCopy(cells, screen_state.screen_ptr, 4);
    EXPECT_EQ(std::memcmp(screen_state.screen_ptr, cells, 4), 0);
    EXPECT_TRUE(pc_view().video_enabled);
    EXPECT_EQ(pc_peekb(0x0040, 0x0065), mode_control);
}

}  // namespace
