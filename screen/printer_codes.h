// Printer set-up strings: "<Esc>" and "<ddd>" codes turned into the bytes they name.
#pragma once

// Rewrites text in place and returns the length of the result, which may hold a byte 0
// (from a "<000>" code); the result is also NUL-terminated at that length.
int ParsePrinterCodes(char* text);
