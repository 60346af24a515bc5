// The query module's hand-over of the current hit to the viewer: the hit made the current
// document, then viewed by its document type or as text.
#include "front/query_module.h"

#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "front/query_text.h"
#include "front/qzmain.h"
#include "program/qzglobal.h"

int RereadHit(int) {
    if (qm.last_fetch == SQL_NOTFOUND) {
        rt_check(
            scr_prompt_char({"The record was not found in database.  Press space bar to continue."},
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
