// The one-line editor of the input statements.
#include "fgl/scr_line_edit.h"

#include "fgl/scr_keys.h"

bool scr_edit_key(scr_line_edit& e, int key) {
    if (key >= 32 && key < 256 && key != 127) {
        char c = char(key);
        if (e.insert || e.pos >= e.text.size()) {
            if (e.text.size() >= e.max_len) return true;  // full: the key is taken and dropped
            e.text.insert(e.pos, 1, c);
        } else {
            e.text[e.pos] = c;
        }
        ++e.pos;
        return true;
    }
    switch (key) {
    case scr_key_left:
        if (e.pos > 0) --e.pos;
        return true;
    case scr_key_right:
        if (e.pos < e.text.size()) ++e.pos;
        return true;
    case scr_key_home: e.pos = 0; return true;
    case scr_key_end: e.pos = e.text.size(); return true;
    case scr_key_backspace:
        if (e.pos > 0) e.text.erase(--e.pos, 1);
        return true;
    case scr_key_del:
        if (e.pos < e.text.size()) e.text.erase(e.pos, 1);
        return true;
    case scr_key_ins: e.insert = !e.insert; return true;
    default: return false;
    }
}

void scr_edit_show(scr_line_edit& e, win_record& w, int row, int col, int width, uint8_t attr) {
    if (width < 1) width = 1;
    size_t wd = size_t(width);
    // Keep the cursor inside the shown part; the last cell is where the next character goes.
    if (e.pos < e.offset) e.offset = e.pos;
    // With 10 cells, offset 0 and pos 10, offset becomes 1 and the cursor stands in the tenth
    // cell.
    if (e.pos >= e.offset + wd) e.offset = e.pos - wd + 1;
    std::string shown = e.offset < e.text.size() ? e.text.substr(e.offset, wd) : std::string();
    // Blanks cover what a longer text left in the cells.
    shown.resize(wd, ' ');
    win_put_text(w, row, col, shown, attr);
    win_set_cursor(w, row, col + int(e.pos - e.offset));
}
