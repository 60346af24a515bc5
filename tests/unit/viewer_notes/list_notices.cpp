// The print dialogs' clearing of the last row. Weak: the viewer's own definition takes its
// place as soon as the build can link the print dialogs.
#include "screen/screen_state.h"
#include "screen/window.h"
#include "viewer/viewer_state.h"

__attribute__((weak)) void ClearBottomRow() {
    ClearToEol(1, int16_t(screen_state.win_bottom - screen_state.win_top + 1));
}
