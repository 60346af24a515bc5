/*
 * Puts the emulated PC into a known state for a test and reads cells back from its video memory.
 * StartScreen attaches the display and resets the PC before the screen state is zeroed and rebuilt
 * from it. TearDown detaches the display before the fixture that owns it is destroyed.
 */
#include "screen_fixture.h"

#include "dos/dos.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "screen/video_bios.h"

void ScreenTest::StartScreen(const pc_config& cfg) {
    pc_set_display(&display);
    pc_reset(cfg);
    dos_init(nullptr);
    ResetScreenState();
    ResetServiceState();
    InitVideo();
    GetShadowVideoBuffer();
    InitWindowTable();
    LoadWindowBounds();
}

void ScreenTest::TearDown() {
    ResetScreenState();
    pc_set_display(nullptr);
}

Cell CellIn(const std::vector<uint8_t>& screen, int col, int row) {
    // Positions count from 1 and a cell is a character byte, then an attribute byte: column 4, row
    // 8 starts at (7 * 80 + 3) * 2 = 1126.
    size_t at = (size_t(row - 1) * 80 + size_t(col - 1)) * 2;
    return {screen.at(at), screen.at(at + 1)};
}

Cell CellAt(int col, int row) { return CellIn(ScreenBytes(), col, row); }

std::string RowTextIn(const std::vector<uint8_t>& screen, int row, int col, int n) {
    std::string s;
    for (int c = col; c < col + n && c <= 80; ++c) s += char(CellIn(screen, c, row).ch);
    return s;
}

std::string ScreenTextIn(const std::vector<uint8_t>& screen) {
    std::string s;
    for (int r = 1; r <= 25; ++r) s += RowTextIn(screen, r) + "\n";
    return s;
}

std::string RowText(int row, int col, int n) { return RowTextIn(ScreenBytes(), row, col, n); }

std::vector<uint8_t> ScreenBytes() { return FakeDisplay::VisibleScreen(); }

void FillPattern() {
    uint8_t* p = screen_state.screen_ptr;
    for (int i = 0; i < 80 * 25; ++i) {
        p[2 * i] = uint8_t('a' + i % 26);
        p[2 * i + 1] = uint8_t(0x10 + i % 7);
    }
    pc_touch();
}
