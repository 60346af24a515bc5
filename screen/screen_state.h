// The state shared by the text-window library, the editors, the message box and the viewer:
// where output goes, the screen's geometry, the current window's bounds, the video mode, the
// attributes, the window records and their stacking order.
//
// One instance of each, zero at program start. The viewer writes some fields directly (wide
// mode, colours); tests reset everything with ResetScreenState().
#pragma once

#include <cstdint>
#include <vector>

// Window ids run from 0 (the whole screen) to 20.
constexpr int kMaxWindows = 20;
constexpr int kWindowSlots = kMaxWindows + 1;

struct WindowRecord {
    uint16_t bordered = 0;   // 1: a box lies one cell outside the bounds
    int16_t cursor_col = 0;  // cursor kept for the window, from 1 inside it
    int16_t cursor_row = 0;
    uint8_t attribute = 0;     // clearing and scrolling blank the window in it
    int16_t cursor_start = 0;  // cursor scan lines kept for the window
    int16_t cursor_end = 0;
    int16_t top = 0, bottom = 0, left = 0, right = 0;  // inside, screen positions, inclusive
    // The saved image of the window's area (inside plus box), taken when another window
    // covers it; has_snapshot tells whether it holds one. Owned by the window library.
    std::vector<uint8_t> snapshot;
    bool has_snapshot = false;
};

struct ScreenState {
    uint8_t* screen_ptr =
        nullptr;  // video memory, a multitasker's buffer, or the off-screen buffer
    int16_t screen_rows = 0;
    int16_t screen_cols = 0;
    int16_t win_top = 0, win_bottom = 0, win_left = 0, win_right = 0;  // current window's inside
    int16_t screen_mode = 0;
    int16_t screen_page = 0;
    uint16_t cga_snow = 0;  // 1: every VideoCopy waits for the retrace and blanks
    uint8_t cur_attr = 0;
    uint8_t reverse_attr = 0;
    uint8_t normal_attr = 0;
    int16_t cur_window = 0;
    int16_t window_count = 0;  // windows open above window 0
    int16_t window_stack[kWindowSlots] = {};
    uint16_t cursor_by_bios = 0;  // 1: GotoXY and SetCursorShape also drive the hardware cursor
};

extern ScreenState screen_state;
extern WindowRecord window_table[kWindowSlots];

// Off-screen drawing (BufferScreen): what was replaced while drawing goes to the buffer.
struct OffScreenState {
    bool on = false;
    uint8_t* saved_screen_ptr = nullptr;
    uint16_t saved_cursor_by_bios = 0;
    uint16_t saved_cga_snow = 0;
    std::vector<uint8_t> buffer;  // empty when the buffer could not be had
};
extern OffScreenState off_screen;

// Back to the program-start state: every field 0, every image released, off-screen off.
void ResetScreenState();

// Byte offset of the cell at column c, row r (from 1) from screen_ptr.
inline long CellOffset(int col, int row) {
    return (long(row - 1) * screen_state.screen_cols + (col - 1)) * 2;
}
