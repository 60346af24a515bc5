// The text viewer's entry point: the current document opened, indexed and shown page by page
// under its form overlay until the user leaves it.
#include "program/qzglobal.h"
#include "screen/service_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/container_reader.h"
#include "viewer/cursor_mode.h"
#include "viewer/key_loop.h"
#include "viewer/open_sequence.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_display.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

int ViewTextDocument(int) {
    qz_exchange.batch_choice = 0;
    OpenForView();
    if (service_state.abort_flag == 0) LoadPages();
    if (service_state.abort_flag == 0) {
        MergeOverlay();
        ApplyCursorMode();
        ShowPage(viewer_display.view_col, viewer_display.view_row);
        ViewerKeyLoop();
    }
    // A failed step may have closed the container already; Esc during the loading leaves it open.
    CloseDocFile();
    SetVideoMode(viewer_screen.saved_video_mode);
    ClearWindow();
    SetCursorMode(1);
    return 0;
}
