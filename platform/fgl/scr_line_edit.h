// The one-line editor of the input statements (PROMPT FOR, the fields of CONSTRUCT).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fgl/win_window.h"

struct scr_line_edit {
    std::string text;
    size_t pos = 0;       // cursor, 0 .. text.size()
    size_t offset = 0;    // first character shown, when the text is wider than its place
    size_t max_len = 0;   // longest text taken
    bool insert = false;  // typeover until Ins is pressed, as the run-time starts
};

// Applies an editing key (printable characters, Left, Right, Home, End, Backspace, Del,
// Ins); false for a key that is not an editing key.
bool scr_edit_key(scr_line_edit& e, int key);
// Shows the text in `width` cells at row, col of window w and puts the cursor on it.
void scr_edit_show(scr_line_edit& e, win_record& w, int row, int col, int width, uint8_t attr);
