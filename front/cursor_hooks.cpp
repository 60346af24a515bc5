/*
 * Both entries pass SetCursorMode a fixed mode and return 0, as they push nothing.
 */
#include "front/cursor_hooks.h"

#include "screen/video_bios.h"

int CursorOn(int /*nargs*/) {
    SetCursorMode(1);
    return 0;
}

int CursorOff(int /*nargs*/) {
    SetCursorMode(0);
    return 0;
}
