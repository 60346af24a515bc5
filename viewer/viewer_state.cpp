/*
 * Defines the viewer's four shared state objects and resets them by assigning freshly
 * default-initialised ones.
 */
#include "viewer/viewer_state.h"

ViewerDocument viewer_doc;
ViewerScreen viewer_screen;
ViewerPrint viewer_print;
ViewerDisplay viewer_display;

void ResetViewerState() {
    // Close both files first: the assignment below nulls their pointers, which would leak the open
    // handles.
    if (viewer_doc.doc_fp) std::fclose(viewer_doc.doc_fp);
    if (viewer_doc.overlay_fp) std::fclose(viewer_doc.overlay_fp);
    viewer_doc = ViewerDocument{};
    viewer_screen = ViewerScreen{};
    viewer_print = ViewerPrint{};
    viewer_display = ViewerDisplay{};
}
