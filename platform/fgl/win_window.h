// Run-time windows: OPEN WINDOW, CLOSE WINDOW, CURRENT WINDOW IS, CLEAR WINDOW.
//
// Every window keeps its own cells (character and attribute), so the screen can always be
// rebuilt from the window stack alone: after a CLOSE (and a CURRENT, which raises a window
// to the top) every remaining window is painted again, bottom to top, into video memory.
// That is what makes the screen come back whole after the viewer has drawn straight into
// video memory over a run-time window.
//
// Windows are named like 4GL window variables. "SCREEN" is the whole 25 x 80 screen, always
// there at the bottom of the stack. Positions are row before column, counted from 1; a
// border lies outside the window's area, so a bordered window needs one cell free on each
// side. Each statement returns its status (0, or a negative code of scr_errors below) and
// leaves it in screen_status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fgl/scr_attr.h"

struct form_file;

// Status codes of the screen statements (the run-time's numbering for screen errors; the
// form and help file codes are rt_error.h's).
enum : int {
    scr_err_help_message = -1107,  // the help file has no such message
    scr_err_no_field = -1109,      // the current window's form has no field of that name
    scr_err_form_open = -1110,     // the form file cannot be opened
    scr_err_form_bad = -1111,      // the form file is malformed
    scr_err_form_fit = -1112,      // the form does not fit its window or the screen
    scr_err_no_window = -1133,     // no window of that name is open
    scr_err_window_open = -1134,   // a window of that name is already open
    scr_err_help_file = -1141,     // the help file cannot be opened or is malformed
    scr_err_window_fit = -1142,    // the window does not fit on the screen
    scr_err_position = -1144,      // a position outside the current window
    scr_err_too_many = -1145,      // no room for another window
};

// The text of the last error a screen statement reported, with its details (which file,
// which line of a form, which field), for the fatal-error report.
const char* scr_last_error();

struct win_attributes {
    bool border = false;
    int colour = scr_default;  // a colour code, + scr_reverse; default WHITE
    int message_line = 0;      // 0: the OPTIONS value; else a line or scr_last(n)
    int comment_line = 0;
    int prompt_line = 0;
    int form_line = 0;  // where the form's first layout line goes (default 1)
};

// OPEN WINDOW name AT row, col WITH rows ROWS, cols COLUMNS ATTRIBUTE(...)
int win_open(const char* name, int row, int col, int rows, int cols, const win_attributes& a = {});
// OPEN WINDOW name AT row, col WITH FORM "path" ATTRIBUTE(...): the size comes from the
// form (form_file.h), read through the DOS layer from the DOS path the program names.
int win_open_form(const char* name, int row, int col, const char* form_path,
                  const win_attributes& a = {});
// CLOSE WINDOW name. Closing the current window makes the one below it current.
int win_close(const char* name);
// CURRENT WINDOW IS name: it becomes current and the top of the stack.
int win_current(const char* name);
// CLEAR WINDOW name: blanks its area (the border stays).
int win_clear(const char* name);

// --- The window model, for the statements of this library and for tests. ---

struct win_cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
};

struct win_record {
    std::string name;
    int row = 1, col = 1;      // screen position of the area's first cell, from 1
    int rows = 25, cols = 80;  // size of the area, border not counted
    bool border = false;
    uint8_t attr = 0x07;  // the window's own colour as a PC attribute
    int message_line = 0, comment_line = 0, prompt_line = 0, form_line = 1;  // resolved, from 1
    win_attributes requested;     // the lines as OPEN WINDOW gave them (0: the options)
    std::vector<win_cell> cells;  // rows * cols, row-major
    const form_file* form = nullptr;
    std::vector<std::string> field_text;  // per field of the form: what it shows

    win_cell& at(int r, int c) { return cells[size_t((r - 1) * cols + (c - 1))]; }
    const win_cell& at(int r, int c) const { return cells[size_t((r - 1) * cols + (c - 1))]; }
};

// The current window (never null: "SCREEN" when no other is open).
win_record* win_current_record();
// The open window of that name, or null.
win_record* win_find(const char* name);
// Writes text into window w at row, col with a PC attribute, cut at the right edge, and
// shows it (straight into video memory when w is on top). Rows and columns from 1.
void win_put_text(win_record& w, int row, int col, const std::string& text, uint8_t attr);
// Blanks one line of a window from col to its right edge, in the window's colour.
void win_clear_line(win_record& w, int row, int col = 1);
// Puts the BIOS cursor at row, col of window w (position only; the shape is left alone).
void win_set_cursor(const win_record& w, int row, int col);
// Paints every window, bottom to top, into video memory.
void win_repaint();

// Back to no window but SCREEN, all options at their defaults, the screen not yet started
// (tests call it after pc_reset()).
void scr_reset();
