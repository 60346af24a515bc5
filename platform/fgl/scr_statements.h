// DISPLAY AT, DISPLAY TO, MESSAGE, PROMPT (FOR, FOR CHAR, ON KEY), the error line and
// leaving screen mode. All work in the current window (win_window.h); rows and columns
// count from 1 in it, row first. Each returns its status and leaves it in screen_status.
//
// The first screen statement of a run starts screen mode: the screen is cleared and
// "SCREEN" is drawn. Characters below 32 and from 128 are shown as their CP437 glyphs.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "fgl/fgl_char.h"
#include "fgl/scr_attr.h"
#include "fgl/scr_keys.h"

// DISPLAY text [, text ...] AT row, col [ATTRIBUTE(attr)]. The texts stand one after the
// other; what passes the window's right edge is cut off. An empty text clears the line
// from col to the right edge.
int scr_display_at(int row, int col, const fgl_text& text, int attr = scr_default);
int scr_display_at(int row, int col, std::initializer_list<fgl_text> texts, int attr = scr_default);

// DISPLAY value TO field of the current window's form: a text left-aligned, a number
// right-aligned in the field's width.
int scr_display_to(const char* field, const fgl_text& text, int attr = scr_default);
int scr_display_to(const char* field, long number, int attr = scr_default);

// MESSAGE text [, text ...] [ATTRIBUTE(attr)] on the current window's message line; the line
// is cleared first, so MESSAGE "" clears it. One message stands at a time: a message still
// standing in another window is cleared too, so a MESSAGE "" after the window changed still
// clears the message the user saw.
int scr_message(const fgl_text& text, int attr = scr_default);
int scr_message(std::initializer_list<fgl_text> texts, int attr = scr_default);

// How a PROMPT ended.
struct scr_prompt_result {
    int status = 0;            // 0, or a negative code
    int key = 0;               // the ON KEY key that ended it; 0 when it ended the normal way
    bool interrupted = false;  // Ctrl-C with DEFER INTERRUPT (int_flag is then 1)
};

// PROMPT text FOR CHAR var [ON KEY (keys)]: the text on the prompt line, then one key,
// whichever it is. A character key is stored in var (CHAR(width) in var[width + 1]);
// Enter stores nothing, so var comes back NULL; an ON KEY key ends the prompt with var
// unchanged and is reported in .key; Ctrl-C (with DEFER INTERRUPT) ends it with var NULL
// and int_flag 1; any other function, cursor or Alt key ends it with var unchanged. var
// may be null for "press any key". The prompt line is cleared when the prompt ends.
scr_prompt_result scr_prompt_char(const fgl_text& text, char* var, std::size_t width,
                                  std::initializer_list<int> on_keys = {});
template <std::size_t N>
scr_prompt_result scr_prompt_char(const fgl_text& text, fgl_char<N>& var,
                                  std::initializer_list<int> on_keys = {}) {
    return scr_prompt_char(text, var.text, N, on_keys);
}

// PROMPT text FOR var [ON KEY (keys)]: a line of up to width characters after the text
// (Left, Right, Home, End, Backspace, Del, Ins), ended by Enter or the accept key; var
// gets what was typed. An ON KEY key ends it at once with var unchanged; Ctrl-C (with
// DEFER INTERRUPT) ends it with var NULL and int_flag 1.
scr_prompt_result scr_prompt_line(const fgl_text& text, char* var, std::size_t width,
                                  std::initializer_list<int> on_keys = {});
template <std::size_t N>
scr_prompt_result scr_prompt_line(const fgl_text& text, fgl_char<N>& var,
                                  std::initializer_list<int> on_keys = {}) {
    return scr_prompt_line(text, var.text, N, on_keys);
}

// The run-time's error line (the last line of the screen, in reverse, with a beep): field
// errors of CONSTRUCT. It stays until the next key is read.
void scr_error_line(const fgl_text& text);

// Leaves screen mode: the cursor goes to the bottom line (row 24, column 0 as the BIOS
// counts) and the next screen statement starts screen mode again. Registered with the
// fatal-error routine, so a fatal error leaves the screen the same way.
void scr_leave_screen_mode();
