// The one-line text editor of the hand-written screens.
#pragma once

#include <cstdint>

constexpr int kMaxFieldLength = 255;
constexpr int kMaxBlankField = 503;

#include "pc/pc.h"

// Result codes of the editors: the key's character, or the scan code of a moving key.
enum : uint8_t {
    kEditEsc = 27,
    kEditEnter = 13,
    kEditUp = pc_scan_up,
    kEditDown = pc_scan_down,
    kEditPgUp = pc_scan_pgup,
    kEditPgDn = pc_scan_pgdn
};

// Edits the text in buf (room for max_len + 1 bytes, max_len at most 255) at the cursor of
// the current window, drawn in attr, the cursor after the first start characters. Ends on
// Esc, Enter, Up, Down, PgUp, PgDn or F10 (as PgDn) and returns that code; buf holds the
// edited text, the cursor is normal and cur_attr as before.
uint8_t EditField(char* buf, int16_t max_len, int16_t start, uint8_t attr);
// len blanks (at most 503) in attr at (col, row); the cursor does not move.
void BlankField(int16_t col, int16_t row, int16_t len, uint8_t attr);
// ReadKey into key_out and, for an extended key, its scan code into scan_out.
void ReadKeyPair(int16_t& key_out, int16_t& scan_out);
