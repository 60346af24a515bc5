// The BIOS words (scan code << 8 | ASCII) of the PC keyboard, as both displays produce
// them: for the characters of the US layout and for the named keys of a key script.
#pragma once

#include <cstdint>
#include <string_view>

// The word the BIOS gives for a character typed on the keyboard: printable ASCII with the
// scan code of its key, control characters as the Ctrl-letter chords (8 as Backspace,
// 9 Tab, 13 Enter, 27 Esc), 127 as Backspace, and codes 128-255 (typed through the
// numeric pad) with scan code 0.
uint16_t term_char_key(uint8_t c);

// The word for a character typed on a terminal (Unicode): ASCII as term_char_key gives it,
// any other character as its code page 437 code, 128-255, with scan code 0 (as a PC
// keyboard of another country, or Alt with the numeric pad, types it). 0 when the PC cannot
// type it: a character code page 437 lacks, and also the glyphs the code page shows for
// the control codes and for 127 (such as the arrow of code 27), which as key words would be
// Esc, Enter, Backspace or a Ctrl-chord rather than a character.
uint16_t term_typed_key(char32_t c);

// The scan code of a letter's key (either case), or 0.
uint8_t term_letter_scan(char letter);

// The BIOS word of Alt with a letter (either case) or a digit: ASCII 0 and the letter's
// scan code, or 78h..80h for Alt-1..Alt-9 and 81h for Alt-0. 0 for any other character.
uint16_t term_alt_key(char c);

// A key name of the script: ESC ENTER TAB BS SPACE F1..F10 UP DOWN LEFT RIGHT HOME END
// PGUP PGDN INS DEL SHIFT-TAB CTRL-PGUP CTRL-PGDN CTRL-A..CTRL-Z ALT-A..ALT-Z ALT-0..ALT-9.
// Returns false for any other name. Names are matched without regard to case.
bool term_key_by_name(std::string_view name, uint16_t* key);
