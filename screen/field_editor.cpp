/*
 * Edits one text field in place on the screen. EditField holds the text as two strings, left and
 * right of the cursor; keys move, add or remove characters there, and a redraw kind then says how
 * much of the screen must follow. The loop runs until a key closes the field, and the result tells
 * the caller which. The colour is shared state in screen_state, so it is saved and put back around
 * the work. The buffer is written once, at the end, after Esc as well.
 */
#include "screen/field_editor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"

namespace {

enum : int16_t { kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
                 kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
                 kScanF10 = 68 };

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
    // WriteText is given no colour, so cur_attr carries it for this one call.
    screen_state.cur_attr = attr;
    WriteText(col, row, blanks.c_str());
    screen_state.cur_attr = saved;
}

// scan_out is left alone when key_out is not 0, so the caller sets it beforehand, as EditField
// does.
void ReadKeyPair(int16_t& key_out, int16_t& scan_out) {
    key_out = ReadKey();
    if (key_out == 0) scan_out = ReadKey();
}

// buf needs room for max_len + 1 bytes, as the closing NUL can land at buf[max]. A null buf is
// edited as an empty text and the outcome is dropped.
uint8_t EditField(char* buf, int16_t max_len, int16_t start, uint8_t attr) {
    if (max_len < 0) max_len = 0;
    if (max_len > kMaxFieldLength) max_len = kMaxFieldLength;
    const size_t max = size_t(max_len);
    uint8_t saved_attr = screen_state.cur_attr;
    screen_state.cur_attr = attr;
    int16_t start_col, start_row;
    GetCursorPos(start_col, start_row);
    int16_t col = start_col, row = start_row;
    BlankField(start_col, start_row, max_len, attr);

    // The text is split at the cursor; an over-long text is cut to the field's length.
    std::string right = buf != nullptr ? std::string(buf, strnlen(buf, max)) : std::string();
    // start is the number of characters before the cursor: with "abc", 10 puts it at the end and a
    // negative value at the beginning.
    size_t take = start < 0 ? 0 : std::min(right.size(), size_t(start));
    std::string left = right.substr(0, take);
    right.erase(0, take);
    // The position read back after printing left is where the cursor belongs, even if the text has
    // wrapped to another row; right is printed after it and the cursor returns there.
    PrintAt(start_col, start_row, left.c_str());
    GetCursorPos(col, row);
    PrintHere(right.c_str());
    GotoXY(col, row);

    bool insert = false;
    uint8_t result = 0;
    for (;;) {
        int16_t key = 0, scan = 0;
        ReadKeyPair(key, scan);
        const bool extended = key == 0;
        const bool printable = key >= 32 && key <= 127;
        if (extended && scan == kScanIns) {
            insert = !insert;
            SetCursorMode(insert ? 2 : 1);
        }
        // Blanks right of the cursor are not part of the text.
        while (!right.empty() && right.back() == ' ') right.pop_back();

        enum { kNone, kMove, kClose, kTyped } redraw = kNone;
        // Both window edges are inclusive: 5 to 44 gives 40 columns.
        const int W = screen_state.win_right - screen_state.win_left + 1;
        if (extended) {
            switch (scan) {
            case kScanLeft:
                if (!left.empty()) {
                    right.insert(right.begin(), left.back());
                    left.pop_back();
                    --col;
                    redraw = kMove;
                }
                break;
            case kScanHome:
                if (!left.empty()) {
                    right = left + right;
                    left.clear();
                    col = start_col;
                    row = start_row;
                    redraw = kMove;
                }
                break;
            case kScanEnd:
                // Printing the rest carries the cursor to the end of the text, so End needs no
                // further redraw.
                PrintAt(col, row, right.c_str());
                GetCursorPos(col, row);
                left += right;
                right.clear();
                break;
            case kScanRight:
                if (!right.empty()) {
                    left += right.front();
                    right.erase(0, 1);
                    ++col;
                    GotoXY(col, row);
                    redraw = kMove;
                }
                break;
            case kScanDel:
                if (!right.empty()) {
                    right.erase(0, 1);
                    redraw = kClose;
                }
                break;
            default:
                break;
            }
        } else if (key == 8) {
            if (!left.empty()) {
                left.pop_back();
                --col;
                redraw = kClose;
            }
        } else if (printable) {
            // Inserting lengthens the text, overwriting replaces the character at the cursor. With
            // max 5, left 3 and right 2, an insert only rings the bell, while an overwrite goes
            // through and leaves 4 and 1.
            if (insert ? left.size() + right.size() >= max : left.size() >= max) {
                Bell();
            } else {
                if (!insert && !right.empty()) right.erase(0, 1);
                left += char(key);
                ++col;
                redraw = kTyped;
            }
        }

        // The cursor follows the text across the window's edges.
        if (col < 1) {
            // Past the left edge the cursor goes to the last column of the row above: with W 40,
            // column 0 on row 6 becomes column 40 on row 5. The field's first row has none above
            // it, so the cursor stays at column 1.
            if (row == start_row) col = 1;
            else { col = int16_t(W); --row; }
        } else if (col > W) {
            col = 1;
            ++row;
        }

        switch (redraw) {
        case kMove:
            GotoXY(col, row);
            break;
        case kClose:
            GotoXY(col, row);
            // The added blank wipes the last character of the old text: deleting "b" from "abcd"
            // writes "cd " over "bcd".
            WriteAt(col, row, right + " ");
            break;
        case kTyped: {
            // The screen cursor still stands where the character belongs, and the position read
            // back afterwards replaces the computed one. Only an insert shifts the rest, so only
            // then is right written again.
            char typed[2] = {char(key), '\0'};
            PrintHere(typed);
            GetCursorPos(col, row);
            if (insert) WriteAt(col, row, right);
            break;
        }
        case kNone:
            break;
        }

        // The closing keys are tested after the redraw. The arrows up and down, PgUp and PgDn
        // return their own scan code; F10 returns the PgDn result.
        if (key == 27) { result = kEditEsc; break; }
        if (key == 13) { result = kEditEnter; break; }
        if (extended && (scan == kScanUp || scan == kScanDown || scan == kScanPgUp ||
                         scan == kScanPgDn)) { result = uint8_t(scan); break; }
        if (extended && scan == kScanF10) { result = kEditPgDn; break; }
    }

    std::string text = left + right;
    if (buf != nullptr) {
        // copy() writes no terminator, so the next line adds it, at buf[max] at the furthest.
        text.copy(buf, max);
        buf[std::min(text.size(), max)] = '\0';
    }
    SetCursorMode(1);
    screen_state.cur_attr = saved_attr;
    return result;
}
