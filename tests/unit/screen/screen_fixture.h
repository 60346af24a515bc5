// A fresh emulated PC and screen state for each test, a display that records the screen at
// every key wait, and readers of video memory cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "unit/fake_display.h"

// Keys as BIOS words.
inline uint16_t Ascii(char c, uint8_t scan = 0) { return uint16_t(scan << 8 | uint8_t(c)); }
inline uint16_t Ext(uint8_t scan) { return uint16_t(scan << 8); }
constexpr uint16_t kKeyEsc = 0x011B, kKeyEnter = 0x1C0D, kKeyBackspace = 0x0E08;

// The shared test display, which also keeps the cursor's start line at each key wait.
class RecordingDisplay : public FakeDisplay {
public:
    // Called with the number of the key about to be asked for (from 0), before the screen
    // is taken: what another program does between two keys.
    std::function<void(size_t)> before_key;
    std::vector<uint8_t> cursor_starts;  // the cursor's start line at each key wait
    uint16_t wait_key() override {
        if (before_key) before_key(screens.size());
        cursor_starts.push_back(pc_view().cursor_start);
        return FakeDisplay::wait_key();
    }
};

class ScreenTest : public ::testing::Test {
protected:
    RecordingDisplay display;
    void SetUp() override { StartScreen(pc_config{}); }
    void TearDown() override;
    // A fresh start for the next case of a table: what this case left is torn down first.
    void NextCase() {
        TearDown();
        SetUp();
    }
    // Power-on PC, screen state zero, then the viewer's start-up sequence.
    void StartScreen(const pc_config& cfg);
};

struct Cell {
    uint8_t ch, attr;
};
// The visible cell at column col, row row (from 1).
Cell CellAt(int col, int row);
Cell CellIn(const std::vector<uint8_t>& screen, int col, int row);
// n characters of a row of the visible screen from col.
std::string RowText(int row, int col = 1, int n = 80);
std::string RowTextIn(const std::vector<uint8_t>& screen, int row, int col = 1, int n = 80);
// The 25 rows of a recorded screen, one a line.
std::string ScreenTextIn(const std::vector<uint8_t>& screen);
// The visible screen's bytes.
std::vector<uint8_t> ScreenBytes();
// Fills the whole screen with a recognisable pattern (every cell differs from a blank).
void FillPattern();
