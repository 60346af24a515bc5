/*
 * Talks to the video BIOS through interrupt 10h and keeps the answers in screen_state and
 * window_table. InitVideo must run before InitWindowTable, which copies the geometry and attribute
 * into record 0 and measures the cursor from the window origin. Cursor shapes flow from
 * SetCursorMode through a table for the video mode to SetCursorShape, which records them and
 * drives the hardware only when cursor_by_bios is 1.
 */
#include "screen/video_bios.h"

#include <cstring>

#include "pc/pc.h"
#include "screen/screen_state.h"

namespace {

struct CursorLines {
    int16_t start, end;
};

// Hidden, normal, block. Modes other than 7 take the colour shapes: every text mode the
// viewer switches to has 8-line cells or more, and 6-7 is the underline there.
CursorLines CursorFor(int16_t mode, int16_t video_mode) {
    static const CursorLines colour[3] = {{16, 0}, {6, 7}, {0, 7}};
    static const CursorLines mono[3] = {{16, 0}, {11, 12}, {0, 14}};
    // An unknown mode falls back to the normal shape, which also keeps the index inside the
    // tables.
    if (mode < 0 || mode > 2) mode = 1;
    return video_mode == 7 ? mono[mode] : colour[mode];
}

// A BIOS video request that reads something of the display page in use.
pc_regs PageRequest(uint8_t function) {
    // The function number and the page each go in the high byte of their argument.
    return pc_int10_call(uint16_t(function << 8), uint16_t(uint8_t(screen_state.screen_page) << 8));
}

}  // namespace

void SetVideoMode(int16_t mode) {
    pc_regs r;
    r.set_ah(0x00);
    r.set_al(uint8_t(mode));
    pc_int10(r);
    screen_state.screen_mode = mode;
}

void GetVideoMode(int16_t& mode_out, int16_t& page_out) {
    pc_regs r;
    r.set_ah(0x0F);
    pc_int10(r);
    mode_out = r.al();
    page_out = r.bh();
}

void GetCursorPos(int16_t& col_out, int16_t& row_out) {
    pc_regs r = PageRequest(0x03);
    // The BIOS counts from 0 and windows from 1: DL 9 with win_left 5 gives column 6.
    col_out = int16_t(r.dl() + 2 - screen_state.win_left);
    row_out = int16_t(r.dh() + 2 - screen_state.win_top);
}

void ReadCharAttr(int16_t& char_out, int16_t& attr_out) {
    pc_regs r = PageRequest(0x08);
    char_out = r.al();
    attr_out = r.ah();
}

void GetCursorShape(int16_t& start_out, int16_t& end_out) {
    pc_regs r = PageRequest(0x03);
    start_out = r.ch();
    end_out = r.cl();
}

void SetCursorShape(int16_t start, int16_t end) {
    if (screen_state.cursor_by_bios == 1) {
        pc_regs r;
        r.set_ah(0x01);
        r.set_ch(uint8_t(start));
        r.set_cl(uint8_t(end));
        pc_int10(r);
    }
    WindowRecord& w = window_table[screen_state.cur_window];
    w.cursor_start = start;
    w.cursor_end = end;
}

void SetCursorMode(int16_t mode) {
    CursorLines c = CursorFor(mode, screen_state.screen_mode);
    SetCursorShape(c.start, c.end);
}

int16_t EgaPresent() {
    pc_regs r;
    r.set_ah(0x12);
    r.set_bl(0x10);
    // An EGA BIOS returns its answer partly in CX, so a CX still at FFFFh means that nothing
    // answered.
    r.cx = 0xFFFF;
    pc_int10(r);
    return r.cx == 0xFFFF ? 0 : 1;
}

void GetShadowVideoBuffer() {
    pc_regs r;
    r.set_ah(0xFE);
    r.es_di = screen_state.screen_ptr;
    pc_int10(r);
    // An unchanged or null pointer keeps the present screen memory.
    if (r.es_di != screen_state.screen_ptr && r.es_di != nullptr)
        screen_state.screen_ptr = static_cast<uint8_t*>(r.es_di);
}

void InitVideo() {
    ScreenState& s = screen_state;
    GetVideoMode(s.screen_mode, s.screen_page);
    // The 40-column text modes are traded for their 80-column twins, as 80 columns are set below.
    if (s.screen_mode == 0)
        SetVideoMode(2);
    else if (s.screen_mode == 1)
        SetVideoMode(3);
    // In other modes both attributes keep the values they had.
    if (s.screen_mode == 2 || s.screen_mode == 3 || s.screen_mode == 7) {
        s.normal_attr = 0x07;
        s.reverse_attr = 0x70;
    }
    s.cur_attr = s.normal_attr;
    s.screen_ptr = pc_video_ptr(s.screen_mode == 7 ? 0xB000 : 0xB800, 0);
    s.screen_rows = 25;
    s.screen_cols = 80;
    s.cursor_by_bios = 1;
    s.window_count = 0;
    s.cur_window = 0;
    if (EgaPresent() == 1)
        s.cga_snow = 0;
    else
        s.cga_snow = s.screen_mode == 7 ? 0 : 1;
    s.win_top = 1;
    s.win_bottom = s.screen_rows;
    s.win_left = 1;
    s.win_right = s.screen_cols;
}

void InitWindowTable() {
    WindowRecord& w = window_table[0];
    w.bordered = 0;
    // Record 0 needs screen positions, so win_left and win_top must already be 1 here.
    GetCursorPos(w.cursor_col, w.cursor_row);
    GetCursorShape(w.cursor_start, w.cursor_end);
    w.right = screen_state.screen_cols;
    w.left = 1;
    w.top = 1;
    w.bottom = screen_state.screen_rows;
    w.attribute = screen_state.normal_attr;
    // Entries above window_count serve as the list of free ids, so each id must appear exactly
    // once.
    for (int i = 0; i < kWindowSlots; ++i) screen_state.window_stack[i] = int16_t(i);
}

void LoadWindowBounds() {
    const WindowRecord& w = window_table[screen_state.cur_window];
    screen_state.win_top = w.top;
    screen_state.win_bottom = w.bottom;
    screen_state.win_left = w.left;
    screen_state.win_right = w.right;
}

int16_t ColourNumber(const char* name) {
    static const char* const names[] = {"BLACK",   "BLUE",  "GREEN", "CYAN", "RED",
                                        "MAGENTA", "BROWN", "WHITE", "GRAY"};
    if (name == nullptr) return 0;
    for (int i = 0; i < 9; ++i)
        if (std::strcmp(name, names[i]) == 0) return int16_t(i);
    return 0;
}
