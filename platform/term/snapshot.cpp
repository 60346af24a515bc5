/*
 * Renders one view of the emulated screen as text, reading the character and attribute bytes that
 * alternate in the cell array and turning each character into UTF-8.
 */
#include "term/snapshot.h"

#include "term/cp437.h"

#include <cstdio>

std::string term_snapshot(const pc_screen_view& v, bool with_attributes) {
    char head[128];
    std::snprintf(head, sizeof head, "--- screen %dx%d cursor %d,%d lines %d-%d\n", v.rows, v.cols,
                  v.cursor_col + 1, v.cursor_row + 1, v.cursor_start, v.cursor_end);
    std::string out = head;
    // A display blanked through the mode-control port shows nothing.
    auto cell_char = [&](int r, int c) -> uint8_t {
        return v.video_enabled ? v.cells[(size_t(r) * v.cols + c) * 2] : ' ';
    };
    for (int r = 0; r < v.rows; ++r) {
        std::string row;
        size_t keep = 0;
        for (int c = 0; c < v.cols; ++c) {
            uint8_t ch = cell_char(r, c);
            row += term_cp437_utf8(ch);
            // keep is a length in bytes, not columns, since one glyph can take several bytes in
            // UTF-8. It ends after the last cell that is neither blank nor NUL, so a row without
            // such a cell becomes an empty line.
            if (ch != ' ' && ch != 0) keep = row.size();
        }
        row.resize(keep);
        out += row;
        out += '\n';
    }
    if (with_attributes) {
        static const char hex[] = "0123456789ABCDEF";
        out += "--- attributes\n";
        for (int r = 0; r < v.rows; ++r) {
            for (int c = 0; c < v.cols; ++c) {
                uint8_t a = v.video_enabled ? v.cells[(size_t(r) * v.cols + c) * 2 + 1] : 0;
                out += hex[a >> 4];
                out += hex[a & 15];
            }
            out += '\n';
        }
    }
    return out;
}
