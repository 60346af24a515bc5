// A fresh emulated PC with the viewer's screen prepared as a document open leaves it, an
// overlay and a page put straight into the page buffers, and readers of the visible screen
// at any size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pc/pc.h"

inline uint16_t Ascii(char c) { return uint8_t(c); }
inline uint16_t Ext(uint8_t scan) { return uint16_t(scan << 8); }

// Keys for the program and a record of the visible screen at every key wait. With
// watch_paints, also every visible screen that a change of video memory leaves.
class ViewerTestDisplay : public pc_display {
public:
    std::deque<uint16_t> keys;
    std::vector<std::vector<uint8_t>> screens;
    bool watch_paints = false;
    std::vector<std::vector<uint8_t>> painted;
    uint16_t wait_key() override;
    bool peek_key(uint16_t* key) override;
    void changed() override;
    void sleep_ms(int) override {}
};

class ViewerScreenTest : public ::testing::Test {
protected:
    ViewerTestDisplay display;
    void SetUp() override;
    void TearDown() override;

public:
    // Overlay lines (each given without its line feed, which is added) and page lines (as
    // stored, line ends included).
    static void SetOverlay(const std::vector<std::string>& lines);
    static void SetPage(const std::vector<std::string>& lines);
    // An overlay of n lines of width characters: line i holds the letter 'a' + i % 26 in
    // every position, so any cell tells which merged line and position it shows.
    static void SetLetterOverlay(int n, int width);
    // Switches the screen to a site's wide mode as the wide-mode key does.
    static void UseWideMode(int rows, int cols);
};

struct Cell { uint8_t ch, attr; };
Cell CellAt(int col, int row);
// n characters of the visible row from col (to the end of the row when n is -1).
std::string RowText(int row, int col = 1, int n = -1);
std::string RowAttrs(int row, int col = 1, int n = -1);  // the attributes as characters
std::vector<uint8_t> ScreenBytes();
// The hardware cursor, from 1.
int CursorCol();
int CursorRow();
