/*
 * Keeps the cursor in step with viewer_display.cursor_mode: the toggle changes the flag first, and
 * the apply step then picks shape and position from the flag and the title lock.
 */
#include "viewer/cursor_mode.h"

#include <algorithm>

#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/viewer_state.h"

namespace {
// From this height on the block cursor of the short screens is too heavy: a thinner one of
// scan lines 1 to 7.
constexpr int kThinCursorRows = 40;
}  // namespace

void PlaceCursorOnPage(int col, int row) {
    const ScreenState& s = screen_state;
    col = std::clamp(col, 1, std::max<int>(1, s.screen_cols));
    // On 25 rows, row 30 becomes 24; the inner max keeps the upper bound from falling below 1, as
    // std::clamp requires.
    row = std::clamp(row, 1, std::max(1, s.screen_rows - 1));
    GotoXY(int16_t(col), int16_t(row));
}

void ApplyCursorShape() {
    if (screen_state.screen_rows >= kThinCursorRows)
        SetCursorShape(1, 7);
    else
        SetCursorMode(2);
}

void ApplyCursorMode() {
    const ViewerDisplay& d = viewer_display;
    if (d.cursor_mode == 0) {
        SetCursorMode(0);
        return;
    }
    ApplyCursorShape();
    if (d.title_lock == 1)
        PlaceCursorOnPage(d.lock_cols + 1, d.lock_rows + 1);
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
        // Replaces the home position that ApplyCursorMode has just set, so it must come last.
        GotoXY(2, 2);
    }
}
