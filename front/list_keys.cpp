/*
 * Keeps the lower edge of a scrolling list in step with its position. StartListKeys has to come
 * first, as it places the counter row; after that each key passes through MoveInList and then
 * CloseListKey. The position itself stays in qz_query, so the state passed along holds just the
 * direction, the arrow and the row.
 */
#include "front/list_keys.h"

#include <string>

#include "fgl/fgl_call.h"
#include "fgl/fgl_using.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "front/query_module.h"
#include "front/scroll.h"
#include "program/qzglobal.h"

#define LK_AT (rt_where{qz_params.module_name, __LINE__})

namespace {

constexpr char kArrowDown = 25;
constexpr char kArrowUp = 24;

fgl_text HitNumber(int32_t n) { return fgl_using(n, "########&"); }

}  // namespace

void ShowListCounter(const ListKeysState& s) {
    rt_check(scr_display_at(s.counter_row, 46, "Record "), LK_AT);
    rt_check(scr_display_at(
                 s.counter_row, 53,
                 {"[", HitNumber(qz_query.cur_hit), "] of [", HitNumber(qz_query.hit_count), "]"}),
             LK_AT);
}

void ShowListArrowAndMarker(const ListKeysState& s) {
    rt_check(scr_display_at(s.counter_row, 1, std::string(1, s.arrow)), LK_AT);
    rt_check(scr_display_at(qz_query.cursor_row, 2, " ", scr_reverse), LK_AT);
}

void StartListKeys(ListKeysState& s) {
    s.direction = query_keys.dir_down;
    s.arrow = kArrowDown;
    // A page of 15 rows puts the counter on row 16.
    s.counter_row = int16_t(qz_query.page_size + 1);
    ShowListCounter(s);
    ShowListArrowAndMarker(s);
}

bool MoveInList(int16_t key, ListKeysState& s) {
    if (key == query_keys.up) {
        fgl_call_void(PreviousRow);
        s.direction = query_keys.dir_up;
    } else if (key == query_keys.down) {
        fgl_call_void(NextRow);
        s.direction = query_keys.dir_down;
    } else if (key == query_keys.pgup) {
        fgl_call_void(PreviousPage);
        s.direction = query_keys.dir_up;
    } else if (key == query_keys.pgdn) {
        fgl_call_void(NextPage);
        s.direction = query_keys.dir_down;
    } else if (key == query_keys.home) {
        fgl_call_void(ShowFirstPage);
        s.direction = query_keys.dir_down;
    } else if (key == query_keys.end) {
        rt_check(scr_message("Please wait while database is being read . . . "), LK_AT);
        fgl_call_void(ShowLastPage);
        rt_check(scr_message(""), LK_AT);
        // In the hit list's window the message line is the counter row, so the wait message
        // overwrites the counter. CloseListKey rewrites just the number, hence the full text here.
        ShowListCounter(s);
        s.direction = query_keys.dir_up;
    } else {
        return false;
    }
    return true;
}

void CloseListKey(ListKeysState& s) {
    if (qz_query.cur_hit == 1) s.direction = query_keys.dir_down;
    // Tested last, so a list of one hit ends up pointing up. On hit 40 of 40 the next mark moves
    // to 39.
    if (qz_query.cur_hit == qz_query.hit_count) s.direction = query_keys.dir_up;
    s.arrow = s.direction == query_keys.dir_down ? kArrowDown : kArrowUp;
    // Column 54 follows the "[" at 53; the nine-character picture covers the old number exactly.
    rt_check(scr_display_at(s.counter_row, 54, HitNumber(qz_query.cur_hit)), LK_AT);
    ShowListArrowAndMarker(s);
}
