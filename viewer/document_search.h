// Search for a text in the open document (F6 in the viewer), without regard to letter case,
// and the one-line end notice of the viewer's lists.
#pragma once

// Asks for the text on the bottom row and shows the page of the next hit with the hit line
// marked, or the page that was on screen with a message when there is none. Requires an
// open document with page cur_page in page_lines and merged. Leaves a page painted, unless a
// page could not be read (abort flag set).
void SearchInDocument();

// "No more records in that direction" on the last row of the current window, in bright
// white on the background colour, which it leaves as the current attribute.
void ShowListEndMessage();
