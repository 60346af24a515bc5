// The lists' two notices of the last row, as the search and the print menu give them. Weak:
// the viewer's own definitions take their place as soon as the build has them.
#include "screen/screen_state.h"
#include "screen/window.h"
#include "viewer/viewer_state.h"

__attribute__((weak)) void ShowListEndMessage() {
    screen_state.cur_attr = uint8_t(viewer_screen.bg_colour * 16 + 15);
    PrintAt(1, int16_t(screen_state.win_bottom - screen_state.win_top + 1), "No more records in that direction");
}

__attribute__((weak)) void ClearBottomRow() {
    ClearToEol(1, int16_t(screen_state.win_bottom - screen_state.win_top + 1));
}
