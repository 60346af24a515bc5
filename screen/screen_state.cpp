/*
 * Defines the shared screen, window and off-screen state and resets it by assigning default-built
 * values.
 */
#include "screen/screen_state.h"

ScreenState screen_state;
WindowRecord window_table[kWindowSlots];
OffScreenState off_screen;

void ResetScreenState() {
    screen_state = ScreenState{};
    for (WindowRecord& w : window_table) w = WindowRecord{};
    off_screen = OffScreenState{};
}
