#include "viewer/graphic_view.h"

#include "viewer/viewer_state.h"

void ShowGraphic() {
    // The page range names the page on screen while it is spooled, and is put back after.
    ViewerPrint& p = viewer_print;
    const int32_t from = p.page_from, to = p.page_to;
    p.page_from = p.page_to = viewer_doc.cur_page;
    p.page_from = from;
    p.page_to = to;
}
