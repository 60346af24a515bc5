// The batch run (F4 of the query hit list): one action of the Batch Menu over every hit
// marked for batch processing, in disk order, so the documents of one optical disk are
// processed one after another. The run writes no audit record of its own.
#include "front/batch_marks.h"

#include "fgl/fgl_call.h"
#include "fgl/rt_error.h"
#include "fgl/win_window.h"
#include "front/query_module.h"
#include "front/qzmain.h"
#include "program/qzglobal.h"
#include "sql/sql.h"
#include "viewer/viewer.h"

#define BR_AT (rt_where{qz_params.module_name, __LINE__})

int RunBatch(int) {
    qz_exchange.batch_choice = 0;
    fgl_call_void(ShowBatchMenu);
    // Esc in the Batch Menu: no run, no window.
    if (qz_exchange.batch_choice == 0) return 0;
    win_attributes a;
    a.border = true;
    a.colour = scr_yellow;
    rt_check(win_open("batch_window", 2, 2, 23, 78, a), BR_AT);
    rt_check(sql_declare_cursor("bcurs",
                                " select * from hittable where hittable . application matches"
                                " \"BATCH\" order by od_label , od_dir , od_file , od_doc_offset",
                                false),
             BR_AT);
    rt_check(sql_open_cursor("bcurs"), BR_AT);
    // No key is looked at between documents: whatever the viewer does with one document
    // (a disk given up, a failed open, Esc) ends only that document.
    while (NoteHitFetch(sql_fetch_next("bcurs", HitRecordTargets(qz_params, qm.hit)), BR_AT) !=
           SQL_NOTFOUND) {
        if (!fgl_call<int32_t>(RereadHit)) continue;
        fgl_call_void(LookUpJukebox);
        fgl_call_void(ProcessBatchDocument);
    }
    rt_check(sql_close_cursor("bcurs"), BR_AT);
    rt_check(win_close("batch_window"), BR_AT);
    return 0;
}
