// The keys of the text viewer: paging, scrolling, the viewer's cursor, the marked block,
// masking, colour bands, the title lock, the cursor mode, help, the wide mode, search and
// the graphic view.
#pragma once

// Runs until a leaving key (Esc, E, e, F3, Alt-X) or until an action leaves the abort flag
// set (a page that could not be read). Requires an open document whose page cur_page is in
// page_lines, merged and painted.
void ViewerKeyLoop();
