// The page laid over the form overlay: the merged lines the display shows and the block
// printing prints, the masked copy of a page line for printing, and the column cutter that
// both use.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

// Rebuilds view_lines from overlay_lines and page_lines: every overlay line with its masked
// positions as blanks, then each visible page character (33 to 126) at its place shifted by
// the application's row and column offsets, as a blank on a masked position while masking
// is on. Page text that would land outside an overlay line's text (before its line end) is
// dropped, so a merged line keeps exactly the line end and length of its overlay line.
void MergeOverlay();

// Copies src into dst (both lines of a PageBuffer), every character 254 as a blank; dst
// keeps at most kLineChars characters and its terminator.
void CopyOverlayLine(char* dst, const char* src);

// Writes exactly len characters into dst (room for len + 1) taken from src from position
// start (from 0) on, while src has characters there; characters below 32 become blanks and
// the rest up to len is blanks; dst[len] is the terminator. Positions before 0 are blanks.
char* TakeColumns(char* dst, const char* src, int start, int len);

// Page line line (from 0) as it is printed: the line itself with masking off; with masking
// on a copy in which every character on a masked overlay position is a blank, valid until
// the next call. A line number outside the page buffer gives an empty text.
const char* GetPrintLine(int line);

// Length of a stored line without reading past its buffer, and of its text before the
// line end.
int StoredLineLength(const char* line);
int LineTextLength(const char* line);
