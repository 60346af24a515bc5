// The query module, written once over the program's parameter set: query form and field
// headings, the search into the hit table, and the current hit's hand-over to the viewer.
#include "front/query_module.h"

#include <cstring>
#include <string>
#include <vector>

#include "fgl/construct.h"
#include "fgl/fgl_builtin.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/fgl_let.h"
#include "fgl/fgl_using.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/batch_flags.h"
#include "front/field_headings.h"
#include "program/qzglobal.h"
#include "front/qzmain.h"
#include "front/query_text.h"
#include "front/scroll.h"

QueryModuleState qm;

#define QM_AT (rt_where{qz_params.module_name, __LINE__})

namespace {

std::vector<construct_column> QueryColumns(std::vector<std::string>& names) {
    // Every field column, then od_label and od_date, each in the form field of its name.
    names.clear();
    for (int i = 0; i < qz_params.field_count; ++i)
        names.push_back(std::string(qz_params.table) + "." + qz_params.fields[i].name);
    names.push_back(std::string(qz_params.table) + ".od_label");
    names.push_back(std::string(qz_params.table) + ".od_date");
    std::vector<construct_column> cols;
    for (size_t i = 0; i < names.size(); ++i) {
        const char* field = i < size_t(qz_params.field_count) ? qz_params.fields[i].name
                            : i == names.size() - 2           ? "od_label"
                                                              : "od_date";
        cols.push_back({names[i].c_str(), field});
    }
    return cols;
}

// The rule for an empty query: nothing but " 1=1" came back (or less).
bool NoCriteria() { return builtin_length(qz_query.where_clause) <= 4; }

}  // namespace

sql_vars HitRecordTargets(const QueryModuleParams& p, HitRecord& h) {
    sql_vars v;
    v.reserve(size_t(p.field_count) + 10);  // one allocation a fetch: it runs for every row shown
    v.push_back(sql_char(h.application, 12));
    v.push_back(sql_smallint(&h.app_seq));
    for (int i = 0; i < p.field_count; ++i) {
        const QzFieldColumn& f = p.fields[i];
        switch (f.type) {
            case QzColType::char_: v.push_back(sql_char(h.text[i], f.length)); break;
            case QzColType::decimal: v.push_back(sql_dec(&h.number[i], f.scale)); break;
            case QzColType::date: v.push_back(sql_date(&h.date[i])); break;
        }
    }
    v.push_back(sql_char(h.od_label, 11));
    v.push_back(sql_char(h.od_dir, 8));
    v.push_back(sql_char(h.od_file, 8));
    v.push_back(sql_smallint(&h.od_doc_offset));
    v.push_back(sql_smallint(&h.od_page_count));
    v.push_back(sql_char(h.od_doc_type, 2));
    v.push_back(sql_date(&h.od_date));
    return v;
}

void PushHitField(const QueryModuleParams& p, const HitRecord& h, int field) {
    int i = field - 1;
    switch (p.fields[i].type) {
        case QzColType::char_: vs_push_c_string(h.text[i]); break;
        case QzColType::decimal: vs_push_decimal(dec_from_sql(h.number[i])); break;
        case QzColType::date: vs_push_date(fgl_date{h.date[i]}); break;
    }
}

int32_t NoteHitFetch(int32_t rc, rt_where at) {
    qm.last_fetch = rc;
    rt_check(rc, at);
    return rc;
}

int LoadFieldHeadings(int) {
    for (int i = 0; i < qz_params.field_count; ++i)
        qz_query.field_heads[i].heading_col = qz_params.heading_cols[i];

    int16_t width = 20;
    int32_t rc = sql_select_into(
        " select unique collength from syscolumns where colname = \"field_heading\"", {},
        {sql_smallint(&width)});
    // Only field_def has this column; should the catalogue ever hold another, or give no
    // usable width, the lines keep their own 20 characters.
    if (rc == SQL_ERR_MANY_ROWS || rc == SQL_NOTFOUND) {
        width = 20;
    } else {
        rt_check(rc, QM_AT);
    }
    if (width < 1 || width > 20) width = 20;

    rt_check(sql_declare_cursor(
              "fhcurs",
              " select field_heading , fld_number from field_def where ( field_def . application = ? )"
              " and ( field_def . seq_number = ? ) order by fld_number",
              false),
          QM_AT);
    rt_check(sql_open_cursor("fhcurs", {sql_in_char(qz_app.cur_application),
                                     sql_in_smallint(qz_app.cur_app_seq)}),
          QM_AT);
    int n = 0;
    for (;;) {
        char heading[21] = "";
        int16_t fld_number = 0;
        int32_t f = sql_fetch_next("fhcurs", {sql_char(heading, 20), sql_smallint(&fld_number)});
        if (rt_check(f, QM_AT) == SQL_NOTFOUND) break;
        // The screens have room for 15 headings; further rows are not shown.
        if (n == qz_max_field_heads) continue;
        SplitFieldHeading(heading, width, &qz_query.field_heads[n]);
        ++n;
    }
    rt_check(sql_close_cursor("fhcurs"), QM_AT);
    qz_query.field_head_count = int16_t(n);
    return 0;
}

int OpenQueryForm(int) {
    win_attributes a;
    a.border = true;
    a.colour = scr_yellow;
    rt_check(win_open_form("query_window", 2, 2, qz_params.form, a), QM_AT);
    // Builds that choose the viewer by document type also leave the headings out for a
    // single NOQBE pass; the others always write them.
    bool headings = !(qz_params.view_by_doc_type && fgl_text(qz_app.prog_arg5) == fgl_text("NOQBE"));
    if (!headings) return 0;
    for (int i = 0; i < qz_query.field_head_count; ++i)
        rt_check(scr_display_at(i + 7, 5, QueryScreenHeading(qz_query.field_heads[i])), QM_AT);
    return 0;
}

int ConstructQuery(int) {
    fgl_char_assign(qz_query.where_clause, 200, "1= 1");
    rt_check(win_current("query_window"), QM_AT);
    rt_check(scr_display_at(4, 25, qz_app.app_description), QM_AT);
    rt_check(scr_display_to("app_seq", long(qz_app.cur_app_seq)), QM_AT);
    rt_check(scr_display_at(1, 8, "Enter search criteria.  Press <F10> to Query or <Ctrl><C> to Cancel"),
          QM_AT);
    std::vector<std::string> names;
    std::vector<construct_column> columns = QueryColumns(names);
    while (NoCriteria()) {
        // Only an interrupt of this input cancels the query: one left by Ctrl-C at an
        // earlier prompt (no hits, an empty query) would otherwise throw away the
        // criteria the user has just accepted.
        int_flag = 0;
        rt_check(scr_construct(qz_query.where_clause, 200, columns), QM_AT);
        if (int_flag == 1) {
            int_flag = 0;
            vs_push_c_long(0);
            return 1;
        }
        if (NoCriteria()) {
            win_attributes a;
            a.border = true;
            a.colour = scr_red;
            rt_check(win_open("criteria_window", 10, 4, 5, 72, a), QM_AT);
            rt_check(scr_display_at(3, 5, "You must enter at least one search criteria to perform a Query.",
                                 scr_yellow),
                  QM_AT);
            rt_check(scr_display_at(5, 5, "Press space bar to continue.", scr_yellow), QM_AT);
            rt_check(scr_prompt_char("", reply_char, 1).status, QM_AT);
            rt_check(win_close("criteria_window"), QM_AT);
        }
    }
    vs_push_c_long(1);
    return 1;
}

int SelectHits(int) {
    std::string text = HitSelectText(qz_params, qz_query.where_clause, qz_app.cur_app_seq);
    rt_check(sql_prepare("hit_select", text), QM_AT);
    rt_check(sql_execute_prepared("hit_select"), QM_AT);
    rt_check(sql_select_into(" select count ( * ) from hittable", {}, {sql_integer(&qz_query.hit_count)}),
          QM_AT);
    if (qz_query.hit_count < 1) {
        rt_check(scr_message({"There are no records matching the criteria.  Press space bar to ",
                           "continue."}),
              QM_AT);
        rt_check(scr_prompt_char("", reply_char, 1).status, QM_AT);
        rt_check(scr_message(""), QM_AT);
        vs_push_c_long(0);
        return 1;
    }
    if (qz_query.hit_count == 1) {
        NoteHitFetch(sql_select_into(" select * from hittable", {}, HitRecordTargets(qz_params, qm.hit)),
                     QM_AT);
        fgl_call_void(ViewCurrentHit);
        vs_push_c_long(0);
        return 1;
    }
    qz_query.list_mode = 1;
    rt_check(sql_declare_cursor("dcurs",
                             std::string(" select rowid , * from hittable order by ") + qz_params.order_by,
                             true),
          QM_AT);
    vs_push_c_long(1);
    return 1;
}

int RereadHit(int) {
    if (qm.last_fetch == SQL_NOTFOUND) {
        rt_check(scr_prompt_char({"The record was not found in database.  Press space bar to continue."},
                              reply_char, 1)
                  .status,
              QM_AT);
        vs_push_c_long(0);
        return 1;
    }
    fgl_char_assign(qz_doc.doc_label, 11, fgl_clipped(qm.hit.od_label));
    qz_doc.doc_offset = qm.hit.od_doc_offset;
    qz_doc.doc_pages = qm.hit.od_page_count;
    fgl_char_assign(qz_doc.doc_path, 64, DocumentPath(qm.hit.od_dir, qm.hit.od_file));
    vs_push_c_long(1);
    return 1;
}

int ViewHit(int nargs) {
    vs_check_arg_count(nargs, 1);
    // The number is handed on as the VIEW record's document number, as text.
    char number[16];
    vs_pop_char(number, sizeof number);
    int16_t mode = -1;
    fgl_text type = fgl_clipped(qm.hit.od_doc_type);
    if (type == fgl_text("QZ"))
        mode = 0;
    else if (type == fgl_text("G4"))
        mode = 2;
    if (mode == -1) return 0;
    // Builds that serve image applications read the application's definition again before
    // every view. RereadHit judges by the result kept from the hit's own fetch, so this
    // select in between cannot make a hit that was not found look found.
    if (qz_params.image_app_keys) fgl_call_void(ApplicationDef);
    if (fgl_call<int32_t>(RereadHit)) {
        fgl_call_void(LookUpJukebox);
        fgl_call_void(ViewDocument, mode, number);
    }
    return 0;
}

void ViewHitDocument(int16_t mode) {
    int saved = vs_depth();
    vs_push_c_short(mode);
    PushHitField(qz_params, qm.hit, 1);
    ViewDocument(2);
    vs_set_depth(saved);
}

int ViewCurrentHit(int) {
    if (!qz_params.view_by_doc_type) {
        // Builds that do not choose by the document type show every hit as text.
        if (fgl_call<int32_t>(RereadHit)) {
            fgl_call_void(LookUpJukebox);
            ViewHitDocument(0);
        }
        return 0;
    }
    int saved = vs_depth();
    PushHitField(qz_params, qm.hit, 1);
    ViewHit(1);
    vs_set_depth(saved);
    return 0;
}

// --- The scrolling list's callbacks ---------------------------------------------------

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
