// The scrolling list: the hits of the current list fifteen rows at a time in the current
// window, with one highlighted row (the cursor row), moved by row, by page, and to the
// first and last page. It serves the query hit list and the text-search hit list.
//
// The movements work on the shared list state (qz_query: hit_count, page_size, rows_shown,
// cursor_row, cur_hit) and reach the rows only through the query module's five callbacks
// (FetchHitRow, ShowHitRow, ShowHitRowReverse, ScrollHitsBack, ScrollHitsForward), which know
// the build's row layout. Only the rows on screen and one spare slot are ever held, so a hit
// is read when it comes into view.
//
// Every operation is called through the 4GL calling convention, takes no arguments and
// returns nothing. The caller has set page_size, hit_count and list_mode, opened the list's
// scroll cursor and made the list window current.
#pragma once

// Hits 1 to page_size (or fewer), cursor on row 1.
int ShowFirstPage(int nargs);
// Draws every row of the page, the cursor row in reverse.
int PaintRows(int nargs);
// The page that ends with the last hit, cursor on its last row. Leaves the message row alone.
int ShowLastPage(int nargs);
int PreviousRow(int nargs);
int NextRow(int nargs);
int PreviousPage(int nargs);
int NextPage(int nargs);
// "No more records in that direction" on the message row.
int ShowNoMoreRecords(int nargs);
// Blanks that message.
int ClearMessageRow(int nargs);
