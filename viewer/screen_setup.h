// The viewer's screen set-up: colours from DBCOLOR, the video mode, the attribute bytes of
// every viewer window and message box, the site's wide text mode from QZ_VGA, and a fresh
// window table. Run before each document open, image view, text search and batch menu.
#pragma once

#include <cstdint>

// Prepares the text-window library for the viewer (see above). Leaves the abort flag alone.
void SetUpScreen();

// Toggles between the normal mode and the wide mode, or says that no wide mode is
// configured. The caller repaints the screen afterwards.
void SwitchColumns();

// Background colour from DBCOLOR (upper-cased), and the two alert attributes from it.
void SetAlertColours();
