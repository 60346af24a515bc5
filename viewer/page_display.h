// The page on screen: the merged lines that the scroll offsets select, with the colour
// bands, the marked block in reverse, the title lock, the page counter, and the status line
// of the viewer's keys on the bottom row. Every paint is drawn off screen and reaches the
// screen in one copy; the cursor stays where it was.
#pragma once

#include <cstdint>

// Paints view_lines from position vc of merged line vr onwards on every row, the bottom
// row included, then the page counter at column 68 of the bottom row. With the title lock
// on, PaintTitleLocked paints instead (and may raise view_col and view_row). Clears
// page_step.
void ShowPage(int16_t vc, int16_t vr);
// One row text of screen_cols characters on row r: as it stands in cur_attr, or, on a
// line of the marked block, in three parts with the block's columns in reverse.
void PaintLine(const int16_t* block, const char* text, int16_t r, int16_t vc, int16_t vr);
// The title-lock display: the locked rows and columns in reverse, the rest scrolled.
void PaintTitleLocked(int16_t vc, int16_t vr);
// The key summary over columns 1 to 67 of the bottom row, with the notes mark.
void ShowStatusLine();
