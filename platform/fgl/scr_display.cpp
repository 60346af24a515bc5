// DISPLAY AT, DISPLAY TO, MESSAGE, the error line and leaving screen mode.
#include <string>

#include "fgl/form_file.h"
#include "fgl/rt_error.h"
#include "fgl/scr_state.h"
#include "fgl/scr_statements.h"
#include "fgl/win_window.h"
#include "pc/pc.h"

namespace {

std::string join(std::initializer_list<fgl_text> texts) {
    std::string s;
    for (const fgl_text& t : texts) s += t.s;
    return s;
}

int display_at(int row, int col, const std::string& text, int attr) {
    scr_begin();
    win_record& w = *win_current_record();
    if (row < 1 || row > w.rows || col < 1 || col > w.cols)
        return scr_fail(scr_err_position, "DISPLAY AT " + std::to_string(row) + ", " +
                                              std::to_string(col) + " is outside window " + w.name);
    if (text.empty()) {
        win_clear_line(w, row, col);
    } else {
        win_put_text(w, row, col, text, scr_pc_attr(attr, w.attr));
    }
    return scr_ok();
}

int display_to(const char* field, const std::string& text, bool right_align, int attr) {
    scr_begin();
    win_record& w = *win_current_record();
    int i = w.form ? w.form->index_of(field ? field : "") : -1;
    if (i < 0)
        return scr_fail(scr_err_no_field, std::string("the form of window ") + w.name +
                                              " has no field " + (field ? field : ""));
    size_t width = size_t(w.form->fields[size_t(i)].width);
    std::string shown = text;
    if (right_align && shown.size() < width) shown.insert(0, width - shown.size(), ' ');
    w.field_text[size_t(i)] = shown.substr(0, width);
    win_show_field(w, i, scr_pc_attr(attr, w.attr));
    return scr_ok();
}

int message(const std::string& text, int attr) {
    scr_begin();
    win_record& w = *win_current_record();
    // A message shown in another window (one current when it was written, such as the
    // query window before the hit list opened) goes first, so that no message is left
    // standing where the user will see it again.
    if (win_record* shown = scr_state.message_window; shown && shown != &w) {
        win_refresh_lines(*shown);
        win_clear_line(*shown, shown->message_line);
    }
    win_refresh_lines(w);
    win_clear_line(w, w.message_line);
    if (!text.empty()) win_put_text(w, w.message_line, 1, text, scr_pc_attr(attr, w.attr));
    scr_state.message_window = text.empty() ? nullptr : &w;
    return scr_ok();
}

}  // namespace

int scr_display_at(int row, int col, const fgl_text& text, int attr) {
    return display_at(row, col, text.s, attr);
}
int scr_display_at(int row, int col, std::initializer_list<fgl_text> texts, int attr) {
    return display_at(row, col, join(texts), attr);
}

int scr_display_to(const char* field, const fgl_text& text, int attr) {
    return display_to(field, text.s, false, attr);
}
int scr_display_to(const char* field, long number, int attr) {
    // NULL shows as blanks, as the run-time displays a NULL number.
    std::string text =
        (number == fgl_null_smallint || number == fgl_null_integer) ? "" : std::to_string(number);
    return display_to(field, text, true, attr);
}

int scr_message(const fgl_text& text, int attr) { return message(text.s, attr); }
int scr_message(std::initializer_list<fgl_text> texts, int attr) {
    return message(join(texts), attr);
}

void scr_error_line(const fgl_text& text) {
    scr_begin();
    scr_state.error_line = text.s.substr(0, 80);
    win_repaint();
    pc_regs r;
    r.set_ah(0x0E);  // the bell, through the BIOS teletype, as the run-time beeps on an error
    r.set_al(7);
    pc_int10(r);
}

void scr_leave_screen_mode() {
    if (!scr_state.error_line.empty()) {
        scr_state.error_line.clear();
        win_repaint();
    }
    scr_state.started = false;
    pc_regs r;
    r.set_ah(0x02);
    r.set_bh(0);
    r.set_dh(24);
    r.set_dl(0);
    pc_int10(r);
    pc_touch();
}
