// State of the run-time's screen part shared by its statements (not for system code).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fgl/win_window.h"

struct scr_state_t {
    bool started = false;  // screen mode entered (screen cleared, SCREEN drawn)
    std::vector<std::unique_ptr<win_record>> stack;  // [0] is SCREEN; the last is current
    std::string error_line;  // shown on the screen's last line until the next key
    std::string last_error;  // details of the last failing statement
    // The window whose message line holds the message standing now (null: none). A message
    // stands in one place at a time, so the next MESSAGE, in whichever window is current
    // then, removes it first.
    win_record* message_window = nullptr;
};
extern scr_state_t scr_state;

// Window, field and tag names are compared without regard to case.
bool scr_same_name(std::string_view a, std::string_view b);
// Enters screen mode when it is not entered yet; every statement calls it first.
void scr_begin();
// Records a failing statement: screen_status := code, the details for scr_last_error().
int scr_fail(int code, const std::string& detail);
// screen_status := 0; returns 0.
int scr_ok();
// Ctrl-C in an input statement: with DEFER INTERRUPT it sets int_flag and the statement
// ends; without it the program ends, as an interrupt does.
void scr_interrupt();
// Re-resolves the lines of a window from its codes and the options (SCREEN follows the
// options as they change).
void win_refresh_lines(win_record& w);
// Shows a field of window w's form with its text, cut or padded to the field's width.
void win_show_field(win_record& w, int field_index, uint8_t attr);
// Reads a whole text file of the run-time (a form, a help file) through the DOS layer.
// 0, or 1 when it cannot be opened, or 2 when reading it failed.
int scr_read_text_file(const std::string& dos_path, std::string& text);
// The lines of such a file, without their line ends (LF or CR LF).
std::vector<std::string> scr_text_lines(std::string_view text);
