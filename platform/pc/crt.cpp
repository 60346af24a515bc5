/*
 * Keeps no state of its own: cursor, geometry and active page live in the emulated machine and are
 * asked for again when needed, so a mode or page change between calls is picked up at once. Text
 * goes out one character at a time through the BIOS teletype, which moves the cursor and scrolls.
 * Line input echoes by the same path, starting wherever the cursor stands.
 */
#include "pc/crt.h"

#include "pc/pc.h"

#include <cstdio>

namespace {

struct geometry {
    int rows, cols, page;
};

geometry screen() {
    pc_regs r = pc_int10_call(0x0F00);
    return {pc_peekb(0x40, 0x84) + 1, r.ah(), r.bh()};
}

void teletype(char c) {
    pc_int10_call(uint16_t(0x0E00 | uint8_t(c)), uint16_t(screen().page << 8));
}

}  // namespace

void crt_clear_screen() {
    geometry g = screen();
    pc_int10_call(0x0600, 0x0700, 0x0000, uint16_t((g.rows - 1) << 8 | (g.cols - 1)));
    crt_goto(1, 1);
}

void crt_goto(int col, int row) {
    geometry g = screen();
    if (col < 1 || row < 1 || col > g.cols || row > g.rows) return;
    pc_int10_call(0x0200, uint16_t(g.page << 8), 0, uint16_t((row - 1) << 8 | (col - 1)));
}

int crt_col() { return pc_int10_call(0x0300, uint16_t(screen().page << 8)).dl() + 1; }
int crt_row() { return pc_int10_call(0x0300, uint16_t(screen().page << 8)).dh() + 1; }

void crt_clear_eol() {
    geometry g = screen();
    int col = crt_col();
    if (col > g.cols) return;
    // The count stops at the line's last cell: column 78 of 80 gives 3. One more would spill into
    // the next line.
    pc_int10_call(0x0920, uint16_t(g.page << 8 | 0x07), uint16_t(g.cols - col + 1));
}

void crt_write(const std::string& text) {
    for (char c : text) {
        if (c == '\n') {
            // A bare line feed keeps the column, so the carriage return has to come with it.
            teletype('\r');
            teletype('\n');
        } else {
            teletype(c);
        }
    }
}

std::string crt_format_real(double value, int width, int decimals) {
    // A large number needs more digits than any fixed buffer: the text is as long as
    // the number is.
    int n = std::snprintf(nullptr, 0, "%*.*f", width, decimals, value);
    if (n < 0) return {};
    std::string text(size_t(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%*.*f", width, decimals, value);
    text.pop_back();
    return text;
}

std::string crt_read_line(size_t max_len) {
    std::string line;
    for (;;) {
        uint16_t k = pc_key_wait();
        uint8_t c = uint8_t(k);
        if (c == 13) break;
        if (c == 8) {
            if (!line.empty()) {
                line.pop_back();
                // The BIOS backspace only moves the cursor; the space wipes the cell and the
                // second backspace returns to it.
                teletype('\b');
                teletype(' ');
                teletype('\b');
            }
            continue;
        }
        // Extended keys carry ASCII 0 and drop out here too.
        if (c < 32 || line.size() >= max_len) continue;
        line += char(c);
        teletype(char(c));
    }
    crt_write("\n");
    return line;
}
