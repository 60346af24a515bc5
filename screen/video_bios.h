// Video start-up and the BIOS video services the screen modules use: the mode, the cursor's
// position and shape, the EGA test and the multitasker's shadow buffer.
#pragma once

#include <cstdint>

// Reads and adjusts the video mode and fills the screen state (modes 0/1 become 2/3, output
// to B800h or B000h in mode 7, 25 x 80, snow only on a plain CGA).
void InitVideo();
// 1 when an EGA or better BIOS answers the EGA-information request.
int16_t EgaPresent();
// Points screen_ptr at a multitasker's shadow buffer when one answers.
void GetShadowVideoBuffer();
// Window record 0 from the screen state and the hardware cursor; stacking order 0..20.
void InitWindowTable();
// win_top.. := the bounds of the current window's record.
void LoadWindowBounds();
// "BLACK" 0 .. "GRAY" 8, compared exactly; anything else 0.
int16_t ColourNumber(const char* name);

void SetVideoMode(int16_t mode);
void GetVideoMode(int16_t& mode_out, int16_t& page_out);
// The hardware cursor relative to the current window; not clamped.
void GetCursorPos(int16_t& col_out, int16_t& row_out);
void ReadCharAttr(int16_t& char_out, int16_t& attr_out);
void GetCursorShape(int16_t& start_out, int16_t& end_out);
// 0 hidden, 1 normal, 2 block, in the scan lines of the current mode.
void SetCursorMode(int16_t mode);
// Records the shape in the current window's record; also sets the hardware cursor when
// cursor_by_bios is 1.
void SetCursorShape(int16_t start, int16_t end);
