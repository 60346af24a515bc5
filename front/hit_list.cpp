// The query hit list: the frame window (title, key line, headings, rules) that stays open
// for the rest of the run once drawn, and the list window with its counter row that each
// hit list opens over the frame's middle and closes again.
#include "front/hit_list.h"

#include <string>

#include "fgl/fgl_builtin.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/fgl_using.h"
#include "fgl/help_file.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/batch_flags.h"
#include "front/batch_marks.h"
#include "front/cursor_hooks.h"
#include "front/keys_getkey.h"
#include "front/list_keys.h"
#include "front/query_module.h"
#include "front/qzmain.h"
#include "front/scroll.h"
#include "front/shell_hooks.h"
#include "front/text_search.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

#define HL_AT (rt_where{qz_params.module_name, __LINE__})

namespace {

constexpr int kCtrlD = 4;

// The hit list's own state while it runs.
struct HitListState {
    int16_t key = 0;
    ListKeysState list;
    char last_flag = ' ';  // the flag of the last space, "B" or "b" of this list
    char reply_char[2] = "";
};
HitListState hl;

std::string Rule() { return std::string(39, '\xC4'); }

void OpenFrame() {
    win_attributes a;
    a.border = true;
    a.colour = scr_yellow;
    a.message_line = scr_last(2);
    a.prompt_line = scr_last(2);
    rt_check(win_open("hitlist_frame", 2, 2, 23, 78, a), HL_AT);
    qz_app.hitlist_open = 1;
    for (int i = 0; i < qz_query.field_head_count; ++i) {
        const FieldHeading& h = qz_query.field_heads[i];
        if (h.heading_col <= 0) continue;
        rt_check(scr_display_at(3, h.heading_col, fgl_clipped(h.line1)), HL_AT);
        rt_check(scr_display_at(4, h.heading_col, fgl_clipped(h.line2)), HL_AT);
    }
    rt_check(scr_display_at(3, 76, "Pgs"), HL_AT);
    rt_check(scr_display_at(5, 1, {Rule(), Rule()}), HL_AT);
    rt_check(scr_display_at(22, 1, {Rule(), Rule()}), HL_AT);
}

void OpenRows() {
    win_attributes a;
    a.colour = scr_yellow;
    a.message_line = scr_last();
    a.prompt_line = scr_last();
    rt_check(win_open("hitlist_rows", 7, 2, 16, 78, a), HL_AT);
}

// F4, F5, F6 and F9 are no keys of an image application in builds that offer such
// applications.
bool BatchKeysOffered() { return !qz_params.image_app_keys || NotImageApplication(); }

// Re-reads the highlighted hit and views it with the viewer of `mode`.
void RereadAndView(int16_t mode) {
    FetchQueryHit(qz_query.cur_hit, HL_AT);
    if (fgl_call<int32_t>(RereadHit)) {
        fgl_call_void(LookUpJukebox);
        ViewHitDocument(mode);
    }
}

// Space, "B" or "b": the mark of the highlighted hit, its row again in reverse, then one
// row on in the list's direction.
void MarkAndMove(char flag) {
    hl.last_flag = flag;
    char f[2] = {flag, '\0'};
    fgl_call_void(SetBatchMark, f, qz_query.cur_hit);
    fgl_call_void(FetchHitRow, qz_query.cur_hit, qz_query.cursor_row);
    fgl_call_void(ShowHitRowReverse, qz_query.cursor_row);
    if (hl.list.direction == query_keys.dir_down)
        fgl_call_void(NextRow);
    else
        fgl_call_void(PreviousRow);
}

void ActOnKey(int16_t key) {
    const bool batch_keys = BatchKeysOffered();
    if (key == query_keys.f1) {
        builtin_showhelp(100);
    } else if (key == query_keys.f4) {
        if (batch_keys && qz_query.batch_ok) fgl_call_void(RunBatch);
    } else if (key == query_keys.f5) {
        if (batch_keys && qz_query.batch_ok) {
            char f[2] = {hl.last_flag, '\0'};
            fgl_call_void(MarkAllBatch, f);
            fgl_call_void(ShowFirstPage);
        }
    } else if (key == query_keys.f6) {
        if (batch_keys) {
            fgl_call_void(SearchHits);
            rt_check(win_current("hitlist_rows"), HL_AT);
            ShowListCounter(hl.list);
        }
    } else if (key == query_keys.f9) {
        if (batch_keys && qz_app.graphic_app) RereadAndView(1);
    } else if (key == query_keys.f10) {
        if (qz_params.view_by_doc_type) {
            FetchQueryHit(qz_query.cur_hit, HL_AT);
            fgl_call_void(ViewCurrentHit);
            ShowListCounter(hl.list);
        } else {
            RereadAndView(0);
        }
    } else if (key == query_keys.space) {
        if (qz_query.batch_ok) MarkAndMove(' ');
    } else if (key == query_keys.b_upper || key == query_keys.b_lower) {
        if (qz_query.batch_ok) MarkAndMove('B');
    } else if (MoveInList(key, hl.list)) {
        // moved through the list
    } else if (key == kCtrlD) {
        win_attributes a;
        a.colour = scr_white;
        rt_check(win_open("exiter_window", 1, 1, 25, 79, a), HL_AT);
        rt_check(win_clear("exiter_window"), HL_AT);
        fgl_call_void(RunExiter);
        rt_check(win_close("exiter_window"), HL_AT);
    }
}

}  // namespace

int HitList(int) {
    if (qz_app.hitlist_open == 0)
        OpenFrame();
    else
        rt_check(win_current("hitlist_frame"), HL_AT);
    fgl_call_void(ShowHitListHeader, "H");
    OpenRows();
    rt_check(scr_message("Please wait while database is being searched . . . "), HL_AT);

    hl = HitListState{};
    qz_query.page_size = 15;
    qz_query.batch_ok = fgl_call<int16_t>(CreateBatchFlags, qz_query.hit_count) ? 1 : 0;
    if (!qz_query.batch_ok)
        rt_check(
            scr_prompt_char("Not enough resources for Batch Process.  Press any key to continue.",
                            hl.reply_char, 1)
                .status,
            HL_AT);
    fgl_call_void(CursorOff);
    rt_check(sql_open_cursor("dcurs"), HL_AT);
    rt_check(scr_message(""), HL_AT);
    fgl_call_void(ShowFirstPage);

    hl.last_flag = ' ';
    StartListKeys(hl.list);
    hl.key = fgl_call<int16_t>(GetKey);

    while (hl.key != query_keys.esc && hl.key != query_keys.f3) {
        ActOnKey(hl.key);
        CloseListKey(hl.list);
        hl.key = fgl_call<int16_t>(GetKey);
    }

    if (qz_query.batch_ok) fgl_call_void(FreeBatchFlags);
    fgl_call_void(CursorOn);
    rt_check(sql_close_cursor("dcurs"), HL_AT);
    rt_check(win_close("hitlist_rows"), HL_AT);
    return 0;
}
