// The search pass of the text search over the hits: every hit document is searched in disk
// order (label, directory, file, first page), so each optical disk is asked for once and a
// disk that is not at hand can be passed over in one stretch. A progress window shows the
// hit being searched and the documents found so far.
#include "front/text_search.h"

#include <string>

#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/fgl_using.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/query_module.h"
#include "front/qzmain.h"
#include "program/qzglobal.h"
#include "sql/sql.h"
#include "viewer/hit_text_search.h"
#include "viewer/search_container.h"

#define TS_AT (rt_where{qz_params.module_name, __LINE__})

TextSearchState text_search;

namespace {

constexpr int16_t kSearchWidth = 76;  // columns of search_window

// field01 of the hit record as its CLIPPED text: a number without leading blanks.
std::string HitFieldText() {
    int saved = vs_depth();
    PushHitField(qz_params, qm.hit, 1);
    char text[52];
    vs_pop_char(text, sizeof text);
    vs_set_depth(saved);
    return std::string(fgl_clipped(text));
}

// Row 2: the hit being searched or passed over, centred on a cleared row.
void ShowSearchedHit() {
    std::string field = HitFieldText();
    int16_t column = int16_t((kSearchWidth - builtin_length(field)) / 2);
    rt_check(scr_display_at(2, 1, ""), TS_AT);
    rt_check(scr_display_at(2, column, fgl_text(field), scr_yellow), TS_AT);
}

void ShowSearchFrame() {
    const FieldHeading& h = qz_query.field_heads[0];
    // The title is L1 + L2 + 12 characters wide; it is centred as one of L1 + L2 + 11.
    int16_t column =
        int16_t((kSearchWidth - (builtin_length(h.line1) + builtin_length(h.line2) + 11)) / 2);
    rt_check(scr_display_at(1, column,
                            {"Searching ", fgl_clipped(h.line1), " ", fgl_clipped(h.line2), ":"},
                            scr_yellow),
             TS_AT);
    const char* text = qz_exchange.search_text;
    column = int16_t((kSearchWidth - builtin_length(text)) / 2);
    rt_check(scr_display_at(4, column, {"[", fgl_clipped(text), "]"}, scr_cyan), TS_AT);
    rt_check(scr_display_at(6, 9,
                            {"Press <Esc> to Cancel.      Found [",
                             fgl_using(text_search.found_count, "########&"), "] of [",
                             fgl_using(qz_query.hit_count, "########&"), "]"},
                            scr_yellow),
             TS_AT);
}

void MarkFoundHit() {
    TextSearchState& ts = text_search;
    rt_check(
        sql_execute_text(" update hittable set application = \"HIT\" where hittable . rowid = ?",
                         {sql_in_integer(ts.search_rowid)}),
        TS_AT);
    if (fgl_text(qm.hit.application) == fgl_text("BATCH"))
        ts.batch_rowids.push_back(ts.search_rowid);
    ts.found_count += 1;
    rt_check(scr_display_at(6, 44, fgl_using(ts.found_count, "########&"), scr_yellow), TS_AT);
}

// Searches every hit; ends at the last hit or when the user stops the search.
void SearchPass() {
    TextSearchState& ts = text_search;
    int16_t& result = qz_exchange.search_result;
    result = 0;
    rt_check(sql_open_cursor("gcurs"), TS_AT);
    // The whole pass reads one state of the database, without a read transaction for each
    // of its statements; the marks go to the hit table, which is the program's own.
    sql_begin_snapshot();
    StartTextSearchPass();
    for (;;) {
        sql_vars out = {sql_integer(&ts.search_rowid)};
        sql_vars rec = HitRecordTargets(qz_params, qm.hit);
        out.insert(out.end(), rec.begin(), rec.end());
        if (NoteHitFetch(sql_fetch_next("gcurs", out), TS_AT) == SQL_NOTFOUND) break;
        // The rest of a disk the user chose to skip is only shown going by.
        if (result == 26 && fgl_text(qm.hit.od_label) == fgl_text(ts.last_label)) {
            ShowSearchedHit();
            continue;
        }
        fgl_char_assign(ts.last_label, 11, qm.hit.od_label);
        if (!fgl_call<int32_t>(RereadHit)) continue;
        fgl_call_void(LookUpJukebox);
        result = 0;
        ShowSearchedHit();
        fgl_call_void(SearchDocumentText);
        if (result == 27) break;
        if (result == 1) MarkFoundHit();
    }
    EndTextSearchPass();
    sql_end_snapshot();
    rt_check(sql_close_cursor("gcurs"), TS_AT);
}

}  // namespace

int SearchHits(int) {
    TextSearchState& ts = text_search;
    ts = TextSearchState{};
    if (!fgl_call<int16_t>(PromptSearchText)) return 0;
    win_attributes a;
    a.border = true;
    a.colour = scr_red;
    rt_check(win_open("search_window", 10, 3, 6, kSearchWidth, a), TS_AT);
    rt_check(sql_declare_cursor("gcurs",
                                " select rowid , * from hittable order by od_label , od_dir ,"
                                " od_file , od_doc_offset",
                                false),
             TS_AT);
    ShowSearchFrame();
    SearchPass();
    rt_check(win_close("search_window"), TS_AT);

    if (qz_exchange.search_result == 27)
        rt_check(
            scr_prompt_char("Text Search Canceled.  Press space bar to continue.", ts.reply_char, 1)
                .status,
            TS_AT);
    if (ts.found_count < 1) {
        rt_check(scr_prompt_char(fgl_text(std::string("No document contained the search text.  ") +
                                          "Press space bar to continue."),
                                 ts.reply_char, 1)
                     .status,
                 TS_AT);
        return 0;
    }
    ShowSearchResult();
    return 0;
}
