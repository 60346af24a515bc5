// Setting and clearing batch marks. The flag store and hittable's application column are
// kept in step: a mark the store could not take is not written to the table either, so the
// mark a row shows is always the one the batch run goes by.
#include "front/batch_marks.h"

#include <string>

#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/value_stack.h"
#include "front/batch_flags.h"
#include "front/query_module.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

#define QM_AT (rt_where{qz_params.module_name, __LINE__})

namespace {

// The flag as the store keeps it: its first character, a NULL flag as a blank.
char FlagChar(const char* flag) { return flag[0] == '\0' ? ' ' : flag[0]; }

// What the application column holds for the flag: "BATCH" for a mark, else the code.
void MarkText(const char* flag, char (&mark)[13]) {
    if (fgl_text(flag) == fgl_text("B"))
        fgl_char_assign(mark, 12, "BATCH");
    else
        fgl_char_assign(mark, 12, qz_app.cur_application);
}

void UpdateHitRow(const char* mark) {
    rt_check(sql_execute_text(" update hittable set application = ? where hittable . rowid = ?",
                              {sql_in_char(mark), sql_in_integer(qm.hit_rowid)}),
             QM_AT);
}

}  // namespace

int SetBatchMark(int nargs) {
    vs_check_arg_count(nargs, 2);
    int32_t hit = vs_pop_long();
    char flag[2];
    vs_pop_char(flag, sizeof flag);
    if (!BatchFlagSet(FlagChar(flag), hit)) return 0;
    char mark[13];
    MarkText(flag, mark);
    // A hit outside the list leaves hit_rowid on the row fetched before; that row must not
    // take the mark.
    if (FetchQueryHit(hit, QM_AT) != 0) return 0;
    UpdateHitRow(mark);
    return 0;
}

int MarkAllBatch(int nargs) {
    vs_check_arg_count(nargs, 1);
    char flag[2];
    vs_pop_char(flag, sizeof flag);
    // A store that fails once is not asked again for every further hit: the user has been
    // told, and a long list would otherwise want a key press per hit.
    int32_t stored = 0;
    for (int32_t i = 1; i <= qz_query.hit_count; ++i) {
        if (!BatchFlagSet(FlagChar(flag), i)) break;
        stored = i;
    }
    char mark[13];
    MarkText(flag, mark);
    if (stored == qz_query.hit_count) {
        rt_check(sql_execute_text(" update hittable set application = ?", {sql_in_char(mark)}),
                 QM_AT);
        return 0;
    }
    // Only the hits whose flag was stored take the new mark in the table.
    for (int32_t i = 1; i <= stored; ++i)
        if (FetchQueryHit(i, QM_AT) == 0) UpdateHitRow(mark);
    return 0;
}
