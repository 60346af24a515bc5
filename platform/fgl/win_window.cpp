// The run-time's window stack and its painting into video memory.
#include "fgl/win_window.h"

#include <algorithm>
#include <cctype>

#include "fgl/form_file.h"
#include "fgl/options.h"
#include "fgl/rt_error.h"
#include "fgl/scr_state.h"
#include "fgl/scr_statements.h"
#include "pc/pc.h"

// Keeps the open windows as a stack of records, the last one being current, and draws them into
// video memory. A statement first calls scr_begin, checks its arguments, changes the records or
// their cells, shows the result and ends in scr_ok or scr_fail, which set screen_status. A change
// to the top window is drawn directly; a change lower down repaints the stack from the bottom up.
// The error line is painted last, so it lies over the windows.
scr_state_t scr_state;

namespace {

constexpr int screen_rows = 25, screen_cols = 80;
// More windows than this means a program that opens without closing.
constexpr size_t max_windows = 64;

// Box-drawing characters of CP437: single-line corners and sides.
constexpr uint8_t box_tl = 0xDA, box_tr = 0xBF, box_bl = 0xC0, box_br = 0xD9, box_h = 0xC4,
                  box_v = 0xB3;

// A null name matches no window, so callers may pass one on and get "not open".
bool same_name(const std::string& a, const char* b) { return b && scr_same_name(a, b); }

// Where the cells go: page 0 of the current video mode (B000h in mode 7, else B800h),
// with that mode's geometry, looked up once per statement.
struct video_target {
    uint8_t* mem = nullptr;
    int rows = 0, cols = 0;
};
video_target target() {
    pc_screen_view v = pc_view();
    return {pc_video_ptr(v.mode == 7 ? 0xB000 : 0xB800), v.rows, v.cols};
}
// Shared by the painting functions: put_video reads it, so target() must be stored here before
// cells are drawn. Looking it up again each time follows a change of video mode.
video_target vt;

// One cell into video memory at a screen position counted from 1; positions outside the
// current video mode's page are left out.
void put_video(int row, int col, uint8_t ch, uint8_t attr) {
    if (row < 1 || col < 1 || row > vt.rows || col > vt.cols || !vt.mem) return;
    uint8_t* mem = vt.mem;
    // Two bytes per cell, character then attribute: in 80 columns, row 2, column 1 lies at (1 * 80
    // + 0) * 2 = 160.
    size_t off = (size_t(row - 1) * size_t(vt.cols) + size_t(col - 1)) * 2;
    if (off + 1 >= pc_video_segment_bytes) return;
    mem[off] = ch;
    mem[off + 1] = attr;
}

void paint_border(const win_record& w) {
    // The frame lies one cell outside the area: a window at row 5 with 3 rows has its top side on
    // row 4 and its bottom side on row 8.
    int top = w.row - 1, bottom = w.row + w.rows, left = w.col - 1, right = w.col + w.cols;
    put_video(top, left, box_tl, w.attr);
    put_video(top, right, box_tr, w.attr);
    put_video(bottom, left, box_bl, w.attr);
    put_video(bottom, right, box_br, w.attr);
    for (int c = w.col; c < right; ++c) {
        put_video(top, c, box_h, w.attr);
        put_video(bottom, c, box_h, w.attr);
    }
    for (int r = w.row; r < bottom; ++r) {
        put_video(r, left, box_v, w.attr);
        put_video(r, right, box_v, w.attr);
    }
}

void paint_window(const win_record& w) {
    vt = target();
    if (w.border) paint_border(w);
    for (int r = 1; r <= w.rows; ++r)
        for (int c = 1; c <= w.cols; ++c) {
            const win_cell& cell = w.at(r, c);
            put_video(w.row + r - 1, w.col + c - 1, cell.ch, cell.attr);
        }
}

// Fills all 80 columns, with blanks after the text, so nothing of the windows shows through on row
// 25.
void paint_error_line() {
    if (scr_state.error_line.empty()) return;
    vt = target();
    for (int c = 1; c <= screen_cols; ++c) {
        size_t i = size_t(c - 1);
        uint8_t ch = i < scr_state.error_line.size() ? uint8_t(scr_state.error_line[i]) : ' ';
        put_video(screen_rows, c, ch, 0x70);
    }
}

int clamp_line(int line, int rows) { return std::clamp(line, 1, std::max(rows, 1)); }

size_t index_of(const char* name) {
    for (size_t i = 0; i < scr_state.stack.size(); ++i)
        if (same_name(scr_state.stack[i]->name, name)) return i;
    return std::string::npos;
}

// Needs a stack that is not empty; scr_begin and win_current_record see to that by making SCREEN.
win_record* top() { return scr_state.stack.back().get(); }

// Shows window w after a change of its cells: on top it is painted over the rest, else the
// whole stack again, so the windows above it stay over it.
void show_window(const win_record& w) {
    if (&w != top()) {
        win_repaint();
        return;
    }
    paint_window(w);
    paint_error_line();
    pc_touch();
}

void make_screen_window() {
    auto w = std::make_unique<win_record>();
    w->name = "SCREEN";
    w->cells.assign(size_t(screen_rows * screen_cols), win_cell{});
    win_refresh_lines(*w);
    scr_state.stack.clear();
    scr_state.stack.push_back(std::move(w));
}

// A border takes one more cell on each side. With a border, row 2 and 23 rows just fit (2 + 23 - 1
// + 1 = 25), while row 1 fails because the frame would be on row 0.
int check_fit(int row, int col, int rows, int cols, bool border) {
    int b = border ? 1 : 0;
    if (rows < 1 || cols < 1 || row - b < 1 || col - b < 1 || row + rows - 1 + b > screen_rows ||
        col + cols - 1 + b > screen_cols)
        return -1;
    return 0;
}

// The record is built apart and pushed only after the last check, so a failed open leaves the
// stack as it was.
int open_window(const char* name, int row, int col, int rows, int cols, const win_attributes& a,
                const form_file* form) {
    scr_begin();
    if (!name || !*name || same_name("SCREEN", name))
        return scr_fail(scr_err_window_open, "OPEN WINDOW needs a window name other than SCREEN");
    if (index_of(name) != std::string::npos)
        return scr_fail(scr_err_window_open, std::string("window ") + name + " is already open");
    if (scr_state.stack.size() >= max_windows)
        return scr_fail(scr_err_too_many, std::string("no room to open window ") + name);
    if (check_fit(row, col, rows, cols, a.border) != 0)
        return scr_fail(scr_err_window_fit,
                        std::string("window ") + name + " at " + std::to_string(row) + ", " +
                            std::to_string(col) + " with " + std::to_string(rows) + " rows, " +
                            std::to_string(cols) + " columns does not fit on the screen");
    auto w = std::make_unique<win_record>();
    w->name = name;
    w->row = row;
    w->col = col;
    w->rows = rows;
    w->cols = cols;
    w->border = a.border;
    w->attr = scr_pc_attr(a.colour == scr_default ? scr_white : a.colour, 0x07);
    w->requested = a;
    w->cells.assign(size_t(rows * cols), win_cell{' ', w->attr});
    // Must come before the form is placed, because form_line is worked out here.
    win_refresh_lines(*w);
    if (form) {
        // With form_line 3, a layout of 20 lines ends on row 22 and so needs a window of at least
        // 22 rows.
        if (w->form_line + int(form->layout.size()) - 1 > rows)
            return scr_fail(scr_err_form_fit,
                            "form " + form->path + " does not fit window " + name);
        w->form = form;
        w->field_text.assign(form->fields.size(), std::string());
        for (size_t i = 0; i < form->layout.size(); ++i)
            for (size_t c = 0; c < form->layout[i].size() && int(c) < cols; ++c)
                w->at(w->form_line + int(i), int(c) + 1).ch = uint8_t(form->layout[i][c]);
    }
    scr_state.stack.push_back(std::move(w));
    show_window(*top());
    return scr_ok();
}

}  // namespace

bool scr_same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Works out the lines from the options as they stand at the call. The 0 in w.requested is kept, so
// calling this again after the options change gives the new lines.
void win_refresh_lines(win_record& w) {
    const win_attributes& a = w.requested;
    w.message_line = clamp_line(
        scr_resolve_line(a.message_line ? a.message_line : opt.message_line, w.rows), w.rows);
    w.prompt_line = clamp_line(
        scr_resolve_line(a.prompt_line ? a.prompt_line : opt.prompt_line, w.rows), w.rows);
    w.comment_line = clamp_line(
        scr_resolve_line(a.comment_line ? a.comment_line : opt.comment_line, w.rows), w.rows);
    w.form_line =
        clamp_line(scr_resolve_line(a.form_line ? a.form_line : opt.form_line, w.rows), w.rows);
}

void scr_begin() {
    // Done before the started test, because win_current_record can have made SCREEN without
    // starting screen mode.
    if (scr_state.stack.empty()) make_screen_window();
    if (scr_state.started) return;
    scr_state.started = true;
    // A fatal error leaves screen mode the same way as the program's own end.
    rt_set_leave_screen_hook(scr_leave_screen_mode);
    // Screen mode starts on a clear screen.
    win_record& s = *scr_state.stack.front();
    std::fill(s.cells.begin(), s.cells.end(), win_cell{});
    win_repaint();
}

int scr_fail(int code, const std::string& detail) {
    screen_status = code;
    // scr_ok does not clear this text, so after a success it still tells of the last failure;
    // screen_status shows whether there was one.
    scr_state.last_error = detail;
    return code;
}

int scr_ok() {
    screen_status = 0;
    return 0;
}

const char* scr_last_error() { return scr_state.last_error.c_str(); }

int win_open(const char* name, int row, int col, int rows, int cols, const win_attributes& a) {
    return open_window(name, row, col, rows, cols, a, nullptr);
}

int win_open_form(const char* name, int row, int col, const char* form_path,
                  const win_attributes& a) {
    // Screen mode starts even if the form then fails to load. The second scr_begin, in
    // open_window, finds it started and does nothing.
    scr_begin();
    const form_file* form = nullptr;
    std::string error;
    int rc = form_load(form_path, &form, error);
    if (rc != 0) return scr_fail(rc, error);
    return open_window(name, row, col, form->rows, form->cols, a, form);
}

int win_close(const char* name) {
    scr_begin();
    size_t i = index_of(name);
    if (same_name("SCREEN", name))
        return scr_fail(scr_err_no_window, "the SCREEN window cannot be closed");
    if (i == std::string::npos)
        return scr_fail(scr_err_no_window,
                        std::string("window ") + (name ? name : "") + " is not open");
    // Must come before the erase, which destroys the record and would leave message_window
    // pointing at freed memory.
    if (scr_state.message_window == scr_state.stack[i].get()) scr_state.message_window = nullptr;
    scr_state.stack.erase(scr_state.stack.begin() + long(i));
    win_repaint();
    return scr_ok();
}

int win_current(const char* name) {
    scr_begin();
    size_t i = index_of(name);
    if (i == std::string::npos)
        return scr_fail(scr_err_no_window,
                        std::string("window ") + (name ? name : "") + " is not open");
    // The current window is always the top of the stack (SCREEN too, when made current).
    if (i + 1 != scr_state.stack.size()) {
        // Only the unique_ptr moves, so pointers to the record, such as message_window, stay
        // valid. With SCREEN, A, B on the stack, making A current gives SCREEN, B, A.
        auto w = std::move(scr_state.stack[i]);
        scr_state.stack.erase(scr_state.stack.begin() + long(i));
        scr_state.stack.push_back(std::move(w));
        win_repaint();
    }
    return scr_ok();
}

int win_clear(const char* name) {
    scr_begin();
    win_record* w = win_find(name);
    if (!w)
        return scr_fail(scr_err_no_window,
                        std::string("window ") + (name ? name : "") + " is not open");
    // This blanks the form's layout text as well as the field values, but w->form stays set, so
    // win_show_field still works. The border is not part of cells and is left alone.
    std::fill(w->cells.begin(), w->cells.end(), win_cell{' ', w->attr});
    std::fill(w->field_text.begin(), w->field_text.end(), std::string());
    show_window(*w);
    return scr_ok();
}

// Does not start screen mode; a statement that draws has to call scr_begin itself.
win_record* win_current_record() {
    if (scr_state.stack.empty()) make_screen_window();
    return top();
}

win_record* win_find(const char* name) {
    size_t i = index_of(name);
    return i == std::string::npos ? nullptr : scr_state.stack[i].get();
}

// Stores the text in the window's cells whether or not it is on top, so a later repaint shows it.
// A row outside the window or a column below 1 is ignored, and screen_status is not touched.
void win_put_text(win_record& w, int row, int col, const std::string& text, uint8_t attr) {
    if (row < 1 || row > w.rows || col < 1) return;
    bool visible = &w == top();
    vt = target();
    for (size_t i = 0; i < text.size() && col + int(i) <= w.cols; ++i) {
        win_cell& cell = w.at(row, col + int(i));
        cell.ch = uint8_t(text[i]);
        cell.attr = attr;
        if (visible) put_video(w.row + row - 1, w.col + col + int(i) - 1, cell.ch, cell.attr);
    }
    if (!visible) {
        win_repaint();
        return;
    }
    // The text may just have overwritten the error line: row 6 of a window at row 20 is screen row
    // 25.
    if (row + w.row - 1 == screen_rows) paint_error_line();
    pc_touch();
}

void win_clear_line(win_record& w, int row, int col) {
    if (row < 1 || row > w.rows || col < 1 || col > w.cols) return;
    win_put_text(w, row, col, std::string(size_t(w.cols - col + 1), ' '), w.attr);
}

void win_set_cursor(const win_record& w, int row, int col) {
    row = std::clamp(row, 1, w.rows);
    col = std::clamp(col, 1, w.cols);
    pc_regs r;
    r.set_ah(0x02);
    r.set_bh(0);
    // Minus 2 because both positions count from 1 and the BIOS from 0: row 3, column 4 of a window
    // at 5, 10 gives DH 6 and DL 12.
    r.set_dh(uint8_t(w.row + row - 2));
    r.set_dl(uint8_t(w.col + col - 2));
    pc_int10(r);
}

void win_repaint() {
    if (scr_state.stack.empty()) return;
    // Bottom to top, so that each window covers those below it.
    for (const auto& w : scr_state.stack) paint_window(*w);
    paint_error_line();
    pc_touch();
}

void win_show_field(win_record& w, int i, uint8_t attr) {
    if (!w.form || i < 0 || size_t(i) >= w.form->fields.size()) return;
    const form_field& f = w.form->fields[size_t(i)];
    std::string shown = w.field_text[size_t(i)].substr(0, size_t(f.width));
    // Padding to the full width wipes the rest of a longer value shown before.
    shown.resize(size_t(f.width), ' ');
    win_put_text(w, w.form_line + f.line - 1, f.col, shown, attr);
}

// The order matters: the windows go first, since their records point to forms, and the options are
// set back before SCREEN is made, since its lines are worked out from them.
void scr_reset() {
    scr_state = scr_state_t{};
    opt = opt_state{};
    form_forget_all();
    make_screen_window();
}
