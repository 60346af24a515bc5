#include "viewer/graphic_view.h"

#include <string>

#include "dos/dos.h"
#include "screen/service_state.h"
#include "screen/video_bios.h"
#include "viewer/container_reader.h"
#include "viewer/external_program.h"
#include "viewer/graphic_tools.h"
#include "viewer/open_sequence.h"
#include "viewer/output_naming.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_output.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

void ShowGraphic() {
    // The page range names the page on screen while it is spooled, and is put back after.
    ViewerPrint& p = viewer_print;
    const int32_t from = p.page_from, to = p.page_to;
    p.page_from = p.page_to = viewer_doc.cur_page;
    // Only a spool file made now may be shown, never one left from an earlier spooling.
    output_naming.spool_path.clear();
    PrintPages(kPrintToSpool);
    std::string command;
    if (!output_naming.spool_path.empty() && GraphicToolCommand("viewnow", command)) {
        RunExternalProgram("graph\\viewnow", command, "ShowGraphic");
        SetCursorMode(1);
    }
    p.page_from = from;
    p.page_to = to;
}

int ViewGraphicDocument(int) {
    OpenForView();
    if (service_state.abort_flag == 0) LoadPages();
    if (service_state.abort_flag == 0) {
        // A marked block is spooled from the merged lines, which must be this document's.
        MergeOverlay();
        ShowGraphic();
    }
    CloseDocFile();
    return 0;
}
