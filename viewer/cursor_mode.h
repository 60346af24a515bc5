// The viewer's cursor mode: a cursor that moves over the page for marking blocks, locking
// titles and marking lines; hidden outside the mode.
#pragma once

// The cursor of the cursor mode at its home position (the first cell right of and below a
// title lock, else the top left corner), or the cursor hidden outside the mode.
void ApplyCursorMode();
// The shape of the cursor mode's cursor for the screen's height, where it stands: scan
// lines 1 to 7 from 40 rows on, the block cursor on fewer rows.
void ApplyCursorShape();
// The cursor at (col, row), kept on the page rows of the screen: a position of a larger
// screen (the wide mode, or a title lock set there) comes to the last column or the last
// row above the status line.
void PlaceCursorOnPage(int col, int row);
// Switches the cursor mode (F7, Ctrl-C). Switching it off ends a block extension; switching
// it on puts the cursor at column 2, row 2.
void ToggleCursorMode();
