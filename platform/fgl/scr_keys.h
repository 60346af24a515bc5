// Key codes of the run-time's input statements (ON KEY, OPTIONS ... KEY) and the mapping
// from the BIOS keyboard words that pc_key_wait() returns.
//
// An ordinary key is its character code (Esc 27, Enter 13, Tab 9, Backspace 8, Ctrl-C 3).
// F1 to F36 are 3000 to 3035. The cursor and editing keys have codes of their own from 2000.
#pragma once

#include <cstdint>

enum : int {
    scr_key_ctrl_c = 3,
    scr_key_backspace = 8,
    scr_key_tab = 9,
    scr_key_enter = 13,
    scr_key_esc = 27,
    scr_key_up = 2000,
    scr_key_down = 2001,
    scr_key_left = 2002,
    scr_key_right = 2003,
    scr_key_pgup = 2004,
    scr_key_pgdn = 2005,
    scr_key_home = 2006,
    scr_key_end = 2007,
    scr_key_ins = 2008,
    scr_key_del = 2009,
    scr_key_shift_tab = 2010,
    scr_key_f1 = 3000,  // F1 + n - 1 is Fn, up to F36 = 3035
    scr_key_f10 = 3009,
};
constexpr int scr_key_f(int n) { return 3000 + n - 1; }

// The key code of a BIOS word (scan code << 8 | ASCII); -1 for a key the run-time does not
// know (it is then ignored by the input statements).
int scr_key_from_bios(uint16_t bios_word);

// Waits for the next key (through pc_key_wait, so the display shows the screen first) and
// returns its key code; keys the run-time does not know are skipped.
int scr_read_key();
// The same, but a key the run-time does not know (an Alt-letter, a shifted function key)
// is returned too, as -1: for PROMPT FOR CHAR, which any key answers. The key is read
// whole, as one keyboard word, so nothing of it is left to answer a later read.
int scr_read_any_key();
