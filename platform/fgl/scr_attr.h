// Colour and attribute codes of the run-time's screen statements, the LAST - n line code,
// and how they become PC attribute bytes in video memory.
//
// A statement's attribute is one colour code, optionally plus scr_reverse, or scr_default
// (-1): "the window's own colour". Line numbers (MESSAGE, PROMPT, COMMENT, FORM LINE) are a
// line of the window counted from 1, or scr_last(n) = 0x4000 + n for "LAST - n".
//
// Mapping to PC attributes (background black, so every colour reads on any adapter):
//   WHITE   0x07 light grey        YELLOW 0x0E yellow       MAGENTA 0x0D light magenta
//   RED     0x0C light red         CYAN   0x0B light cyan   GREEN   0x0A light green
//   BLUE    0x09 light blue        BLACK  0x08 dark grey (black on black could not be read)
//   REVERSE the colour becomes the background and the character is black: WHITE + REVERSE
//           is 0x70, YELLOW + REVERSE 0xE0 (bit 7 is shown as a bright background).
#pragma once

#include <cstdint>

enum : int {
    scr_white = 0x000,
    scr_yellow = 0x100,
    scr_magenta = 0x200,
    scr_red = 0x300,
    scr_cyan = 0x400,
    scr_green = 0x500,
    scr_blue = 0x600,
    scr_black = 0x700,
    scr_reverse = 0x800,
    scr_default = -1,
};

// LAST - n, as the statements code it.
constexpr int scr_last(int n = 0) { return 0x4000 + n; }
constexpr bool scr_is_last(int line) { return line >= 0x4000; }

// The line a line code names in a window of `rows` lines: a plain number as it is, LAST - n
// as rows - n. Codes of 0 and below stay as they are (the caller's default applies).
int scr_resolve_line(int code, int rows);

// The PC attribute byte of an attribute code; scr_default gives `window_attr` (the byte
// of the window's own colour), a bare scr_reverse reverses the window's colour.
uint8_t scr_pc_attr(int code, uint8_t window_attr = 0x07);
