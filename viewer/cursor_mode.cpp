#include "viewer/cursor_mode.h"

#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/viewer_state.h"

namespace {
// From this height on the block cursor of the short screens is too heavy: a thinner one of
// scan lines 1 to 7.
constexpr int kThinCursorRows = 40;
}  // namespace

void ApplyCursorMode() {
    const ViewerDisplay& d = viewer_display;
    if (d.cursor_mode == 0) {
        SetCursorMode(0);
        return;
    }
    if (screen_state.screen_rows >= kThinCursorRows)
        SetCursorShape(1, 7);
    else
        SetCursorMode(2);
    if (d.title_lock == 1)
        GotoXY(int16_t(d.lock_cols + 1), int16_t(d.lock_rows + 1));
    else
        GotoXY(1, 1);
}

void ToggleCursorMode() {
    ViewerDisplay& d = viewer_display;
    if (d.cursor_mode == 1) {
        d.cursor_mode = 0;
        d.block_extending = 0;
        SetCursorMode(0);
    } else {
        d.cursor_mode = 1;
        ApplyCursorMode();
        GotoXY(2, 2);
    }
}
