// A small text console on the BIOS, the run-time of the stand-alone tools: clear the
// screen, place the cursor, clear to the end of the line, write text at the cursor,
// format numbers for it, and read a line with echo. Positions count from 1, column before row, as the
// tools' screen layouts give them. Everything goes through INT 10h and INT 16h of the
// emulated PC, so both displays show it.
#pragma once

#include <string>

// Blanks the whole screen in the normal attribute and puts the cursor at 1,1.
void crt_clear_screen();
void crt_goto(int col, int row);
int crt_col();  // the cursor's position, from 1
int crt_row();
// Blanks from the cursor to the end of its line; the cursor stays.
void crt_clear_eol();
// Writes text at the cursor and moves it on; "\n" goes to the start of the next line,
// and the screen moves up when the bottom line is passed.
void crt_write(const std::string& text);
// A number right-aligned in a field of width, rounded to decimals; a number that needs
// more room widens the field to the right.
std::string crt_format_real(double value, int width, int decimals);
// Reads a line with echo: printable characters are shown and kept (up to max_len),
// Backspace takes the last one back, Enter ends the line and moves the cursor to the
// start of the next line. Other keys are ignored.
std::string crt_read_line(size_t max_len = 127);
