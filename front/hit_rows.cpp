// The query module's callbacks of the scrolling list: a hit fetched and formatted into its
// slot, a slot drawn, and the page moved by whole hits.
#include "front/query_module.h"

#include <cstring>
#include <string>

#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/fgl_date.h"
#include "fgl/fgl_let.h"
#include "fgl/fgl_using.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "front/batch_flags.h"
#include "front/scroll.h"
#include "program/qzglobal.h"
#include "screen/list_slots.h"
#include "sql/sql.h"

namespace {

// hit_rows[0] or [17] is the run-time's error for a subscript outside the array.
char* RowSlot(int16_t slot, rt_where at) {
    if (slot < 1 || slot > 16) rt_fatal_error(at, RT_ERR_SUBSCRIPT);
    return qz_query.hit_rows[slot - 1];
}

// A slot's text as DISPLAY writes it: all 78 characters, trailing blanks included.
fgl_text RowSlotText(const char* row) {
    if (row[0] == '\0') return fgl_text("");
    return fgl_text(std::string_view(row, 78));
}

}  // namespace

int32_t FetchQueryHit(int32_t hit, rt_where at) {
    sql_vars out = HitRecordTargets(qz_params, qm.hit);
    out.insert(out.begin(), sql_integer(&qm.hit_rowid));
    return NoteHitFetch(sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, hit, out), at);
}

std::string HitRowText(const QueryModuleParams& p, const HitRecord& h, const char* mark) {
    std::string out = fgl_display(fgl_text(std::string_view(mark)));
    for (int i = 0; i < p.row_item_count; ++i) {
        const QzRowItem& item = p.row_items[i];
        out.append(size_t(item.blanks_before), ' ');
        if (item.field == 0) {
            fgl_display_append(out, fgl_using(h.od_page_count, item.picture));
            continue;
        }
        const int f = item.field - 1;
        const QzFieldColumn& col = p.fields[f];
        switch (col.type) {
        case QzColType::char_:
            if (item.take > 0)
                fgl_display_append(out, fgl_substr(h.text[f], size_t(col.length), 1, item.take));
            else
                fgl_display_append_char(out, h.text[f], size_t(col.length));
            break;
        case QzColType::decimal: {
            fgl_decimal d = dec_from_sql(h.number[f], col.length);
            if (item.picture)
                fgl_display_append(out, fgl_using(d, item.picture));
            else
                fgl_display_append(out, d);
            break;
        }
        case QzColType::date:
            if (item.picture)
                fgl_display_append(out, fgl_using(fgl_date{h.date[f]}, item.picture));
            else
                fgl_display_append(out, fgl_date{h.date[f]});
            break;
        }
    }
    return out;
}

int FetchHitRow(int nargs) {
    vs_check_arg_count(nargs, 2);
    int16_t slot = vs_pop_short();
    int32_t hit = vs_pop_long();
    const char* mark = "  ";
    char flag[3] = "  ";
    int32_t rc;
    if (qz_query.list_mode == 1) {
        rc = FetchQueryHit(hit, QM_AT);
        if (rc != 0) {
            vs_push_c_long(rc);
            return 1;
        }
        if (qz_query.batch_ok) {
            fgl_text got = fgl_call<fgl_text>(GetBatchFlag, hit);
            fgl_char_assign(flag, 2, got.s);
            mark = flag;
        }
    } else {
        rc = NoteHitFetch(
            sql_fetch_scroll("tcurs", SQL_FETCH_ABSOLUTE, hit, HitRecordTargets(qz_params, qm.hit)),
            QM_AT);
        if (rc != 0) {
            vs_push_c_long(rc);
            return 1;
        }
    }
    // The slot is looked at only by the LET, so a fetch outside the list answers its status
    // whatever the slot.
    const std::string row = HitRowText(qz_params, qm.hit, mark);
    // The rows are laid out for dates of 8 characters; a DBDATE with four-digit years makes
    // them too long, and the report that stops the program says so and names the cure.
    if (row.size() > 78 && date_current_format().year_digits == 4)
        rt_set_error_note(
            "The hit-list rows need two-digit years: set DBDATE to a form such as MDY2/.");
    fgl_let_store(QM_AT, RowSlot(slot, QM_AT), 78, row);
    vs_push_c_long(0);
    return 1;
}

int ShowHitRow(int nargs) {
    vs_check_arg_count(nargs, 1);
    int16_t slot = vs_pop_short();
    rt_check(scr_display_at(slot, 1, RowSlotText(RowSlot(slot, QM_AT))), QM_AT);
    return 0;
}

int ShowHitRowReverse(int nargs) {
    vs_check_arg_count(nargs, 1);
    int16_t slot = vs_pop_short();
    rt_check(scr_display_at(slot, 1, RowSlotText(RowSlot(slot, QM_AT)), scr_reverse), QM_AT);
    return 0;
}

namespace {

// n hits on (forward) or back, one at a time: the hit beyond the page's edge is read into
// the spare slot and the slots move along by one. At the end of the list the cursor goes to
// the edge row and the last (or first) hit; a cursor already there gets the notice that
// there are no more hits.
int ScrollHits(int nargs, bool forward) {
    vs_check_arg_count(nargs, 1);
    int16_t n = vs_pop_short();
    QzQueryGlobals& q = qz_query;
    const int16_t spare = int16_t(q.page_size + 1);
    auto slot = [](int s) { return RowSlot(int16_t(s), QM_AT); };
    for (int round = 0; round < n; ++round) {
        const int16_t edge_row = forward ? q.rows_shown : int16_t(1);
        const int32_t beyond =
            forward ? q.cur_hit - q.cursor_row + q.rows_shown + 1 : q.cur_hit - q.cursor_row;
        if (fgl_call<int32_t>(FetchHitRow, beyond, spare) != 0) {
            if (q.cursor_row == edge_row) {
                fgl_call_void(ShowNoMoreRecords);
            } else {
                q.cursor_row = edge_row;
                q.cur_hit = forward ? q.hit_count : 1;
            }
            break;
        }
        if (forward) {
            q.cur_hit += 1;
            MoveSlotsOn(slot, q.rows_shown, sizeof q.hit_rows[0]);
        } else {
            q.cur_hit -= 1;
            MoveSlotsBack(slot, q.rows_shown, spare, sizeof q.hit_rows[0]);
        }
    }
    return 0;
}

}  // namespace

int ScrollHitsForward(int nargs) { return ScrollHits(nargs, true); }

int ScrollHitsBack(int nargs) { return ScrollHits(nargs, false); }
