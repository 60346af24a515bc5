// The query module's hit record: its fetch targets, field01 on the value stack and the note
// of the fetch that filled it. The module itself stands in query_headings.cpp (the headings
// and the form), query_search.cpp (the query and the search), hit_handover.cpp (the current
// hit handed to the viewer) and hit_rows.cpp (the scrolling list's callbacks).
#include "front/query_module.h"

#include "fgl/rt_error.h"
#include "fgl/value_stack.h"
#include "sql/sql.h"

QueryModuleState qm;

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
    // Stored before the check, so that the code is there for RereadHit. Not found is no error to
    // rt_check and comes back to the caller as 100.
    qm.last_fetch = rc;
    rt_check(rc, at);
    return rc;
}
