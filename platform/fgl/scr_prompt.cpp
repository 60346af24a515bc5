// PROMPT ... FOR CHAR and PROMPT ... FOR, with ON KEY.
#include <algorithm>
#include <string>

#include "fgl/options.h"
#include "fgl/scr_line_edit.h"
#include "fgl/scr_state.h"
#include "fgl/scr_statements.h"

namespace {

bool is_on_key(std::initializer_list<int> keys, int key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The keys that end either PROMPT before its own answer: an ON KEY key leaves var as it
// was; Ctrl-C (with DEFER INTERRUPT) makes it NULL, because an interrupted prompt answers
// nothing and a text kept from an earlier answer must not pass for what the user entered
// now. True when the key ended the prompt.
bool ends_prompt(int key, std::initializer_list<int> on_keys, char* var, std::size_t width,
                 scr_prompt_result& r) {
    if (is_on_key(on_keys, key)) {
        r.key = key;
        return true;
    }
    if (key != scr_key_ctrl_c) return false;
    scr_interrupt();
    r.interrupted = true;
    if (var) fgl_char_assign(var, width, "");
    return true;
}

// The prompt line of the current window with the text written on it; returns the column
// after the text.
int show_prompt_text(win_record& w, const std::string& text) {
    win_refresh_lines(w);
    win_clear_line(w, w.prompt_line);
    if (!text.empty()) win_put_text(w, w.prompt_line, 1, text, w.attr);
    return std::min(int(text.size()) + 1, w.cols);
}

}  // namespace

scr_prompt_result scr_prompt_char(const fgl_text& text, char* var, std::size_t width,
                                  std::initializer_list<int> on_keys) {
    scr_begin();
    scr_prompt_result r;
    win_record& w = *win_current_record();
    int col = show_prompt_text(w, text.s);
    win_set_cursor(w, w.prompt_line, col);
    int key = scr_read_any_key();
    if (!ends_prompt(key, on_keys, var, width, r)) {
        if (key == scr_key_enter) {
            if (var) fgl_char_assign(var, width, "");
        } else if (key > 0 && key < 256) {
            char c = char(key);
            if (var) fgl_char_assign(var, width, std::string_view(&c, 1));
        }
        // A function or cursor key answers too, with no character: var keeps its value.
    }
    win_clear_line(w, w.prompt_line);
    r.status = scr_ok();
    return r;
}

scr_prompt_result scr_prompt_line(const fgl_text& text, char* var, std::size_t width,
                                  std::initializer_list<int> on_keys) {
    scr_begin();
    scr_prompt_result r;
    win_record& w = *win_current_record();
    int col = show_prompt_text(w, text.s);
    scr_line_edit e;
    e.max_len = width;
    int room = w.cols - col + 1;
    for (;;) {
        scr_edit_show(e, w, w.prompt_line, col, room, w.attr);
        int key = scr_read_key();
        if (ends_prompt(key, on_keys, var, width, r)) break;
        if (key == scr_key_enter || key == opt.accept_key) {
            if (var) fgl_char_assign(var, width, e.text);
            break;
        }
        scr_edit_key(e, key);
    }
    win_clear_line(w, w.prompt_line);
    r.status = scr_ok();
    return r;
}
