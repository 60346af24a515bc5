// The terminal's own line-drawing characters for the code page 437 glyphs that a locale
// without UTF-8 cannot write: frames, rules, blocks, arrows and a few signs.
#pragma once

#include <cstdint>

// The glyph's key in the terminal's alternate character set, as curses names them (the
// VT100 letters: 'q' a horizontal line, 'x' a vertical one, 'l' the upper left corner, ...),
// or 0 when it has none. Double and mixed lines take the keys of the single ones.
char term_cp437_line_drawing(uint8_t code);
