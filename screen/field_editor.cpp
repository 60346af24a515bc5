/*
 * Edits a text in place at the window's cursor. EditField splits it at the cursor and loops: a key
 * changes the two halves, FollowEdges carries the cursor over the window's edges, Show redraws
 * what the change calls for, and ResultOf tells whether the key ends the edit. The colour is
 * passed through screen_state.cur_attr, which is put back afterwards.
 */
#include "screen/field_editor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "pc/pc.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"

namespace {

void Bell() { dos_con_putc(7); }

void WriteAt(int16_t col, int16_t row, const std::string& text) {
    WriteText(col, row, text.c_str());
}

}  // namespace

void BlankField(int16_t col, int16_t row, int16_t len, uint8_t attr) {
    if (len < 1) return;
    if (len > kMaxBlankField) len = kMaxBlankField;
    std::string blanks(size_t(len), ' ');
    uint8_t saved = screen_state.cur_attr;
    screen_state.cur_attr = attr;
    WriteText(col, row, blanks.c_str());
    screen_state.cur_attr = saved;
}

// An ordinary key leaves scan_out as it was, so the caller clears it first, as EditField does on
// each pass.
void ReadKeyPair(int16_t& key_out, int16_t& scan_out) {
    key_out = ReadKey();
    if (key_out == 0) scan_out = ReadKey();
}

namespace {

constexpr int16_t kKeyBackspace = 8, kKeyEnter = 13, kKeyEsc = 27;

// The field as it is edited: the text split at the cursor, the cursor, and the typing mode.
struct FieldEdit {
    // With "ABCD" and the cursor on C, left is "AB" and right is "CD"; joined, they are the whole
    // text.
    std::string left, right;
    int16_t col, row;              // the cursor
    int16_t start_col, start_row;  // where the field starts
    size_t max;                    // the field's length
    bool insert = false;
};

// What a key leaves on the screen to be brought up to date.
enum class Redraw { none, move, close, typed };

Redraw KeyLeft(FieldEdit& f) {
    if (f.left.empty()) return Redraw::none;
    f.right.insert(f.right.begin(), f.left.back());
    f.left.pop_back();
    --f.col;
    return Redraw::move;
}

Redraw KeyHome(FieldEdit& f) {
    if (f.left.empty()) return Redraw::none;
    f.right = f.left + f.right;
    f.left.clear();
    f.col = f.start_col;
    f.row = f.start_row;
    return Redraw::move;
}

// Printing the rest lets the window report where the text ends, whatever rows it crosses; Show
// then has nothing left to draw.
Redraw KeyEnd(FieldEdit& f) {
    PrintAt(f.col, f.row, f.right.c_str());
    GetCursorPos(f.col, f.row);
    f.left += f.right;
    f.right.clear();
    return Redraw::none;
}

Redraw KeyRight(FieldEdit& f) {
    if (f.right.empty()) return Redraw::none;
    f.left += f.right.front();
    f.right.erase(0, 1);
    ++f.col;
    GotoXY(f.col, f.row);
    return Redraw::move;
}

Redraw KeyDelete(FieldEdit& f) {
    if (f.right.empty()) return Redraw::none;
    f.right.erase(0, 1);
    return Redraw::close;
}

Redraw KeyBackspace(FieldEdit& f) {
    if (f.left.empty()) return Redraw::none;
    f.left.pop_back();
    --f.col;
    return Redraw::close;
}

// A character typed over the one at the cursor, or put before it in insert mode; a full
// field refuses it with the bell.
Redraw KeyTyped(FieldEdit& f, char c) {
    // Insert mode counts the whole text, overtyping just the part before the cursor. With max 5,
    // left "AB" and right "CDE", an insert is refused (2 + 3 >= 5), while overtyping replaces C.
    if (f.insert ? f.left.size() + f.right.size() >= f.max : f.left.size() >= f.max) {
        Bell();
        return Redraw::none;
    }
    if (!f.insert && !f.right.empty()) f.right.erase(0, 1);
    f.left += c;
    ++f.col;
    return Redraw::typed;
}

Redraw HandleKey(FieldEdit& f, int16_t key, int16_t scan) {
    if (key == 0) {
        switch (scan) {
        case pc_scan_left: return KeyLeft(f);
        case pc_scan_home: return KeyHome(f);
        case pc_scan_end: return KeyEnd(f);
        case pc_scan_right: return KeyRight(f);
        case pc_scan_del: return KeyDelete(f);
        default: return Redraw::none;
        }
    }
    if (key == kKeyBackspace) return KeyBackspace(f);
    if (key >= 32 && key <= 127) return KeyTyped(f, char(key));
    return Redraw::none;
}

// The cursor follows the text across the window's edges.
void FollowEdges(FieldEdit& f) {
    // Keys move the column by one and may leave it just outside the window. With 20 columns,
    // column 21 becomes column 1 of the next row, and column 0 becomes column 20 of the row above,
    // except on the field's first row, where it stays at 1.
    const int W = screen_state.win_right - screen_state.win_left + 1;
    if (f.col < 1) {
        if (f.row == f.start_row) {
            f.col = 1;
        } else {
            f.col = int16_t(W);
            --f.row;
        }
    } else if (f.col > W) {
        f.col = 1;
        ++f.row;
    }
}

void Show(FieldEdit& f, Redraw redraw, int16_t key) {
    switch (redraw) {
    case Redraw::move: GotoXY(f.col, f.row); break;
    case Redraw::close:
        GotoXY(f.col, f.row);
        // The text is one character shorter, so the added blank covers its old last character.
        WriteAt(f.col, f.row, f.right + " ");
        break;
    case Redraw::typed: {
        char typed[2] = {char(key), '\0'};
        PrintHere(typed);
        // The window's own position after printing replaces the one worked out by KeyTyped and
        // FollowEdges.
        GetCursorPos(f.col, f.row);
        if (f.insert) WriteAt(f.col, f.row, f.right);
        break;
    }
    case Redraw::none: break;
    }
}

// The editor's result for a key that ends the edit, else 0.
uint8_t ResultOf(int16_t key, int16_t scan) {
    if (key == kKeyEsc) return kEditEsc;
    if (key == kKeyEnter) return kEditEnter;
    // Past this point key is 0, so a typed character is not mistaken for a scan code of the same
    // value.
    if (key != 0) return 0;
    switch (scan) {
    case pc_scan_up: return kEditUp;
    case pc_scan_down: return kEditDown;
    case pc_scan_pgup: return kEditPgUp;
    case pc_scan_pgdn:
    case pc_scan_f10: return kEditPgDn;
    default: return 0;
    }
}

}  // namespace

uint8_t EditField(char* buf, int16_t max_len, int16_t start, uint8_t attr) {
    if (max_len < 0) max_len = 0;
    if (max_len > kMaxFieldLength) max_len = kMaxFieldLength;
    FieldEdit f;
    f.max = size_t(max_len);
    uint8_t saved_attr = screen_state.cur_attr;
    screen_state.cur_attr = attr;
    GetCursorPos(f.start_col, f.start_row);
    BlankField(f.start_col, f.start_row, max_len, attr);

    // The text is split at the cursor; an over-long text is cut to the field's length.
    f.right = buf != nullptr ? std::string(buf, strnlen(buf, f.max)) : std::string();
    // A start past the end puts the cursor after the text: "ABC" with start 5 takes 3.
    size_t take = start < 0 ? 0 : std::min(f.right.size(), size_t(start));
    f.left = f.right.substr(0, take);
    f.right.erase(0, take);
    PrintAt(f.start_col, f.start_row, f.left.c_str());
    GetCursorPos(f.col, f.row);
    PrintHere(f.right.c_str());
    GotoXY(f.col, f.row);

    uint8_t result = 0;
    while (result == 0) {
        int16_t key = 0, scan = 0;
        ReadKeyPair(key, scan);
        if (key == 0 && scan == pc_scan_ins) {
            f.insert = !f.insert;
            SetCursorMode(f.insert ? 2 : 1);
        }
        // Blanks right of the cursor are not part of the text.
        while (!f.right.empty() && f.right.back() == ' ') f.right.pop_back();
        // The cursor is wrapped before Show uses it. Keys that end the edit change neither half
        // here, but the blanks trimmed above are gone from the result even then.
        const Redraw redraw = HandleKey(f, key, scan);
        FollowEdges(f);
        Show(f, redraw, key);
        result = ResultOf(key, scan);
    }

    std::string text = f.left + f.right;
    if (buf != nullptr) {
        // Copied back on Esc too, so a caller that wants to undo keeps its own copy. copy() adds
        // no NUL; the next line does, at index max at the furthest.
        text.copy(buf, f.max);
        buf[std::min(text.size(), f.max)] = '\0';
    }
    SetCursorMode(1);
    screen_state.cur_attr = saved_attr;
    return result;
}
