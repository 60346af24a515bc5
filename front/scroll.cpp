// The scrolling list's movements. They keep one invariant: slot s shows hit
// cur_hit - cursor_row + s. A move inside the page reads nothing and redraws two rows; a
// page move reads one hit per row scrolled, through the query module's callbacks.
#include "front/scroll.h"

#include <string>

#include "fgl/fgl_call.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "front/query_module.h"
#include "program/qzglobal.h"

#define SC_AT (rt_where{"scroll", __LINE__})

namespace {

constexpr char kNoMoreRecords[] = "No more records in that direction";

// The row just below the page: 16 for a page of 15.
int16_t MessageRow() { return int16_t(qz_query.page_size + 1); }

}  // namespace

int ShowNoMoreRecords(int) {
    rt_check(scr_display_at(MessageRow(), 6, kNoMoreRecords, scr_white), SC_AT);
    return 0;
}

int ClearMessageRow(int) {
    // Exactly the message's width, so the counter further along the row stays.
    rt_check(scr_display_at(MessageRow(), 6, std::string(sizeof kNoMoreRecords - 1, ' ')), SC_AT);
    return 0;
}

// Draws from the slots already filled and reads no hits, so the slots and cursor_row must be up to
// date before the call.
int PaintRows(int) {
    QzQueryGlobals& q = qz_query;
    for (int16_t slot = 1; slot <= q.rows_shown; ++slot) {
        if (slot == q.cursor_row)
            fgl_call_void(ShowHitRowReverse, slot);
        else
            fgl_call_void(ShowHitRow, slot);
    }
    return 0;
}

// On this page the hit number equals the slot. The first nonzero fetch ends the filling, so four
// hits leave rows_shown at 4 and the other movements stay within those rows.
int ShowFirstPage(int) {
    QzQueryGlobals& q = qz_query;
    fgl_call_void(ClearMessageRow);
    int16_t filled = 0;
    for (int16_t slot = 1; slot <= q.page_size; ++slot) {
        if (fgl_call<int32_t>(FetchHitRow, int32_t(slot), slot) != 0) break;
        filled = slot;
    }
    q.rows_shown = filled;
    q.cursor_row = 1;
    q.cur_hit = 1;
    fgl_call_void(PaintRows);
    return 0;
}

// Relies on rows_shown from an earlier ShowFirstPage. With 40 hits and 15 rows, slot 1 gets hit 26
// and slot 15 gets hit 40.
int ShowLastPage(int) {
    QzQueryGlobals& q = qz_query;
    q.cur_hit = q.hit_count;
    q.cursor_row = q.rows_shown;
    for (int16_t slot = 1; slot <= q.rows_shown; ++slot)
        fgl_call_void(FetchHitRow, int32_t(q.hit_count - q.rows_shown + slot), slot);
    fgl_call_void(PaintRows);
    return 0;
}

int NextRow(int) {
    QzQueryGlobals& q = qz_query;
    fgl_call_void(ClearMessageRow);
    // The old row is redrawn normally before the cursor leaves it. Row and hit number move
    // together, so their difference, and with it the contents of the slots, stays the same.
    if (q.cursor_row < q.rows_shown) {
        fgl_call_void(ShowHitRow, q.cursor_row);
        q.cursor_row += 1;
        q.cur_hit += 1;
        fgl_call_void(ShowHitRowReverse, q.cursor_row);
    } else if (q.cur_hit >= q.hit_count) {
        fgl_call_void(ShowNoMoreRecords);
    } else {
        // At the bottom row the page moves under a cursor that keeps its place, so every row shows
        // another hit and all are repainted.
        fgl_call_void(ScrollHitsForward, int16_t(1));
        fgl_call_void(PaintRows);
    }
    return 0;
}

int PreviousRow(int) {
    QzQueryGlobals& q = qz_query;
    fgl_call_void(ClearMessageRow);
    if (q.cursor_row > 1) {
        fgl_call_void(ShowHitRow, q.cursor_row);
        q.cursor_row -= 1;
        q.cur_hit -= 1;
        fgl_call_void(ShowHitRowReverse, q.cursor_row);
    } else if (q.cur_hit <= 1) {
        // At the top row, hit 1 means there is nothing before it; otherwise the page moves back by
        // one hit.
        fgl_call_void(ShowNoMoreRecords);
    } else {
        fgl_call_void(ScrollHitsBack, int16_t(1));
        fgl_call_void(PaintRows);
    }
    return 0;
}

int NextPage(int) {
    QzQueryGlobals& q = qz_query;
    // The test looks at the cursor's hit, not at the last row shown. From higher up on the last
    // page the scroll is still called, and it moves by at most the hits it can.
    if (q.cur_hit >= q.hit_count) {
        fgl_call_void(ShowNoMoreRecords);
        return 0;
    }
    fgl_call_void(ClearMessageRow);
    fgl_call_void(ScrollHitsForward, q.page_size);
    fgl_call_void(PaintRows);
    return 0;
}

int PreviousPage(int) {
    QzQueryGlobals& q = qz_query;
    // Only hit 1 itself is refused. The message is written without clearing the row first, since
    // it covers the same width.
    if (q.cur_hit == 1) {
        fgl_call_void(ShowNoMoreRecords);
        return 0;
    }
    fgl_call_void(ClearMessageRow);
    fgl_call_void(ScrollHitsBack, q.page_size);
    fgl_call_void(PaintRows);
    return 0;
}
