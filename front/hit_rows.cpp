// The query module's callbacks of the scrolling list: a hit fetched and formatted into its
// slot, a slot drawn, and the page moved by whole hits.
#include "front/query_module.h"

#include <cstring>
#include <string>

#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/fgl_let.h"
#include "fgl/fgl_using.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "front/batch_flags.h"
#include "front/scroll.h"
#include "program/qzglobal.h"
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
        rc = NoteHitFetch(sql_fetch_scroll("tcurs", SQL_FETCH_ABSOLUTE, hit,
                                           HitRecordTargets(qz_params, qm.hit)),
                          QM_AT);
        if (rc != 0) {
            vs_push_c_long(rc);
            return 1;
        }
    }
    // The slot is looked at only by the LET, so a fetch outside the list answers its status
    // whatever the slot.
    fgl_let_store(QM_AT, RowSlot(slot, QM_AT), 78, HitRowText(qz_params, qm.hit, mark));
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

int ScrollHitsForward(int nargs) {
    vs_check_arg_count(nargs, 1);
    int16_t n = vs_pop_short();
    QzQueryGlobals& q = qz_query;
    const int16_t spare = int16_t(q.page_size + 1);
    for (int round = 0; round < n; ++round) {
        int32_t below = q.cur_hit - q.cursor_row + q.rows_shown + 1;
        if (fgl_call<int32_t>(FetchHitRow, below, spare) != 0) {
            if (q.cursor_row == q.rows_shown) {
                fgl_call_void(ShowNoMoreRecords);
            } else {
                q.cursor_row = q.rows_shown;
                q.cur_hit = q.hit_count;
            }
            break;
        }
        q.cur_hit += 1;
        for (int s = 1; s <= q.rows_shown; ++s)
            std::memcpy(RowSlot(int16_t(s), QM_AT), RowSlot(int16_t(s + 1), QM_AT), 79);
    }
    return 0;
}

int ScrollHitsBack(int nargs) {
    vs_check_arg_count(nargs, 1);
    int16_t n = vs_pop_short();
    QzQueryGlobals& q = qz_query;
    const int16_t spare = int16_t(q.page_size + 1);
    for (int round = 0; round < n; ++round) {
        int32_t above = q.cur_hit - q.cursor_row;
        if (fgl_call<int32_t>(FetchHitRow, above, spare) != 0) {
            if (q.cursor_row == 1) {
                fgl_call_void(ShowNoMoreRecords);
            } else {
                q.cursor_row = 1;
                q.cur_hit = 1;
            }
            break;
        }
        q.cur_hit -= 1;
        for (int s = q.rows_shown; s >= 2; --s)
            std::memcpy(RowSlot(int16_t(s), QM_AT), RowSlot(int16_t(s - 1), QM_AT), 79);
        std::memcpy(RowSlot(1, QM_AT), RowSlot(spare, QM_AT), 79);
    }
    return 0;
}
