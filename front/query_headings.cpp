// The query module's field headings, read from field_def, and the query form that shows them.
#include "front/query_module.h"

#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/win_window.h"
#include "front/field_headings.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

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

    rt_check(sql_declare_cursor("fhcurs",
                                " select field_heading , fld_number from field_def where ( "
                                "field_def . application = ? )"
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
    bool headings =
        !(qz_params.view_by_doc_type && fgl_text(qz_app.prog_arg5) == fgl_text("NOQBE"));
    if (!headings) return 0;
    for (int i = 0; i < qz_query.field_head_count; ++i)
        rt_check(scr_display_at(i + 7, 5, QueryScreenHeading(qz_query.field_heads[i])), QM_AT);
    return 0;
}
