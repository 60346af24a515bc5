// The query module's query by example on the form and the search into the hit table.
#include "front/query_module.h"

#include <string>
#include <vector>

#include "fgl/construct.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/query_text.h"
#include "front/qzmain.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

namespace {

// The c_str() pointers in the returned list point into names, which belongs to the caller: it must
// outlive the list and stay unchanged. All names are pushed before the first pointer is taken,
// because growth of the vector could move the strings.
std::vector<construct_column> QueryColumns(std::vector<std::string>& names) {
    // Every field column, then od_label and od_date, each in the form field of its name.
    names.clear();
    for (int i = 0; i < qz_params.field_count; ++i)
        names.push_back(std::string(qz_params.table) + "." + qz_params.fields[i].name);
    names.push_back(std::string(qz_params.table) + ".od_label");
    names.push_back(std::string(qz_params.table) + ".od_date");
    std::vector<construct_column> cols;
    for (size_t i = 0; i < names.size(); ++i) {
        // With three field columns names holds five entries: 0 to 2 take their form field from the
        // parameter set, 3 (size - 2) is od_label and 4 is od_date. The column is qualified by its
        // table, the form field is not.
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
int ConstructQuery(int) {
    // The starting text is exactly four characters long, so NoCriteria() holds and the loop below
    // runs at least once.
    fgl_char_assign(qz_query.where_clause, 200, "1= 1");
    rt_check(win_current("query_window"), QM_AT);
    rt_check(scr_display_at(4, 25, qz_app.app_description), QM_AT);
    rt_check(scr_display_to("app_seq", long(qz_app.cur_app_seq)), QM_AT);
    rt_check(
        scr_display_at(1, 8, "Enter search criteria.  Press <F10> to Query or <Ctrl><C> to Cancel"),
        QM_AT);
    std::vector<std::string> names;
    std::vector<construct_column> columns = QueryColumns(names);
    while (NoCriteria()) {
        // Only an interrupt of this input cancels the query: one left by Ctrl-C at an
        // earlier prompt (no hits, an empty query) would otherwise throw away the
        // criteria the user has just accepted.
        int_flag = 0;
        rt_check(scr_construct(qz_query.where_clause, 200, columns), QM_AT);
        // The flag is cleared again so that the interrupt is not seen by a later statement. No hit
        // table exists on this way out, so the caller must skip both the search and the drop.
        if (int_flag == 1) {
            int_flag = 0;
            vs_push_c_long(0);
            return 1;
        }
        // The same test as the loop's: after the notice is closed the loop goes round and the form
        // is offered again.
        if (NoCriteria()) {
            win_attributes a;
            a.border = true;
            a.colour = scr_red;
            rt_check(win_open("criteria_window", 10, 4, 5, 72, a), QM_AT);
            rt_check(scr_display_at(
                         3, 5, "You must enter at least one search criteria to perform a Query.",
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

// Copies the matches into the temporary hit table and chooses by their number: none gives a
// message, one is viewed at once, more get a cursor for the list. The table is left standing in
// all three cases for the caller to drop, whatever value was pushed.
int SelectHits(int) {
    std::string text = HitSelectText(qz_params, qz_query.where_clause, qz_app.cur_app_seq);
    rt_check(sql_prepare("hit_select", text), QM_AT);
    rt_check(sql_execute_prepared("hit_select"), QM_AT);
    rt_check(sql_select_into(" select count ( * ) from hittable", {},
                             {sql_integer(&qz_query.hit_count)}),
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
    // A single hit needs no cursor, since a plain select into can take the one row. NoteHitFetch
    // stores the result before ViewCurrentHit works on the record.
    if (qz_query.hit_count == 1) {
        NoteHitFetch(
            sql_select_into(" select * from hittable", {}, HitRecordTargets(qz_params, qm.hit)),
            QM_AT);
        fgl_call_void(ViewCurrentHit);
        vs_push_c_long(0);
        return 1;
    }
    // Mode 1 makes FetchHitRow read from "dcurs". The rowid stands first in the select list, so a
    // fetch needs hit_rowid ahead of the hit record's targets. The cursor is declared here but not
    // opened.
    qz_query.list_mode = 1;
    rt_check(
        sql_declare_cursor(
            "dcurs", std::string(" select rowid , * from hittable order by ") + qz_params.order_by,
            true),
        QM_AT);
    vs_push_c_long(1);
    return 1;
}
