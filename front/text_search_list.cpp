// The result phase of the text search over the hits: the one document found is viewed at
// once; two or more found hits are listed in the text-search hit list, which borrows the
// query list's state and row slots and gives them back when it closes. Either way every
// "HIT" mark is set back afterwards.
#include "front/text_search.h"

#include <cstring>
#include <string>

#include "fgl/fgl_call.h"
#include "fgl/help_file.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/win_window.h"
#include "front/keys_getkey.h"
#include "front/list_keys.h"
#include "front/query_module.h"
#include "front/qzmain.h"
#include "front/scroll.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

#define TL_AT (rt_where{qz_params.module_name, __LINE__})

namespace {

// The query list's state while the text-search list borrows it.
struct SavedQueryList {
    int32_t hit_count;
    int32_t cur_hit;
    int16_t rows_shown;
    int16_t cursor_row;
    char hit_rows[16][79];
};

// Every found row back to the build's own application code, and the rows that were marked
// for the batch run back to their mark.
void ResetHitMarks() {
    rt_check(
        sql_execute_text(std::string(" update hittable set hittable . application = \"") +
                         qz_params.application_code + "\" where hittable . application = \"HIT\""),
        TL_AT);
    for (int32_t rowid : text_search.batch_rowids)
        rt_check(sql_execute_text(
                     " update hittable set application = \"BATCH\" where hittable . rowid = ?",
                     {sql_in_integer(rowid)}),
                 TL_AT);
}

// The keys of the text-search list: help, view, and the moves. There is no batch marking,
// batch run, new text search, graphic view or shell key here.
void ActOnFoundListKey(int16_t key, ListKeysState& list) {
    if (key == query_keys.f1) {
        builtin_showhelp(100);
    } else if (key == query_keys.f10) {
        NoteHitFetch(sql_fetch_scroll("tcurs", SQL_FETCH_ABSOLUTE, qz_query.cur_hit,
                                      HitRecordTargets(qz_params, qm.hit)),
                     TL_AT);
        fgl_call_void(ViewCurrentHit);
    } else {
        MoveInList(key, list);
    }
}

// The list of two or more found hits, ordered by field01, until Esc or F3.
void FoundHitList(int32_t found) {
    rt_check(sql_declare_cursor("tcurs",
                                " select * from hittable where hittable . application = \"HIT\""
                                " order by field01",
                                true),
             TL_AT);
    rt_check(sql_open_cursor("tcurs"), TL_AT);
    QzQueryGlobals& q = qz_query;
    SavedQueryList saved{q.hit_count, q.cur_hit, q.rows_shown, q.cursor_row, {}};
    std::memcpy(saved.hit_rows, q.hit_rows, sizeof saved.hit_rows);
    q.hit_count = found;
    fgl_call_void(ShowHitListHeader, "T");
    win_attributes a;
    a.colour = scr_yellow;
    rt_check(win_open("search_rows", 7, 2, 16, 78, a), TL_AT);
    q.list_mode = 2;

    ListKeysState list;
    fgl_call_void(ShowFirstPage);
    StartListKeys(list);
    int16_t key = fgl_call<int16_t>(GetKey);
    while (key != query_keys.esc && key != query_keys.f3) {
        ActOnFoundListKey(key, list);
        CloseListKey(list);
        key = fgl_call<int16_t>(GetKey);
    }

    rt_check(sql_close_cursor("tcurs"), TL_AT);
    ResetHitMarks();
    q.cur_hit = saved.cur_hit;
    q.hit_count = saved.hit_count;
    q.rows_shown = saved.rows_shown;
    q.cursor_row = saved.cursor_row;
    std::memcpy(q.hit_rows, saved.hit_rows, sizeof q.hit_rows);
    fgl_call_void(ShowHitListHeader, "H");
    rt_check(win_close("search_rows"), TL_AT);
    q.list_mode = 1;
}

}  // namespace

void ShowSearchResult() {
    if (text_search.found_count == 1) {
        NoteHitFetch(
            sql_select_into(" select * from hittable where hittable . application = \"HIT\"", {},
                            HitRecordTargets(qz_params, qm.hit)),
            TL_AT);
        fgl_call_void(ViewCurrentHit);
        ResetHitMarks();
        return;
    }
    FoundHitList(text_search.found_count);
}
