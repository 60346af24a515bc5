// Colour codes and line codes of the screen statements.
#include "fgl/scr_attr.h"

int scr_resolve_line(int code, int rows) {
    if (scr_is_last(code)) return rows - (code - 0x4000);
    return code;
}

uint8_t scr_pc_attr(int code, uint8_t window_attr) {
    if (code == scr_default) return window_attr;
    // The character colours of WHITE .. BLACK in the order of their codes.
    static const uint8_t colour[8] = {0x07, 0x0E, 0x0D, 0x0C, 0x0B, 0x0A, 0x09, 0x08};
    bool reverse = (code & scr_reverse) != 0;
    int c = code & 0x700;
    uint8_t fg;
    if (c == 0 && reverse && code == scr_reverse) {
        // REVERSE alone: the window's own colour, reversed.
        fg = window_attr & 0x0F;
    } else {
        fg = colour[(c >> 8) & 7];
    }
    if (!reverse) return fg;
    return uint8_t(fg << 4);  // the colour as background, black characters
}
