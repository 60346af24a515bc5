// The text-window library: a stack of up to 20 windows above window 0 (the whole screen),
// drawn straight into screen memory. Output goes to the top window only, in positions
// relative to it (column before row, from 1), clipped to it, wrapping at its right edge and
// scrolling at its bottom. Closing a window rebuilds the screen from the saved images of the
// windows that stay open, off the screen, and shows it in one copy.
#pragma once

#include <cstdint>

// Limits of one operation. A longer text is cut, a wider window narrowed.
constexpr int kMaxTextWrite = 504;    // characters of one WriteText
constexpr int kMaxWindowWidth = 205;  // columns of a window's inside
constexpr int kMaxBoxWidth = 257;     // columns inside a box
constexpr int kMaxClearToEol = 259;   // blanks of one ClearToEol

// The single-line box of code page 437: corners TL TR BL BR, horizontal, vertical.
extern const char kSingleBox[7];

// Opens a window whose inside starts at screen column col, row row, width x height cells,
// fitted to the screen; box "" for none. Returns the window id, or -1 when 20 windows are
// open (or the size is not a positive one); nothing changes then.
int16_t OpenWindow(int16_t col, int16_t row, int16_t width, int16_t height, const char* box,
                   const char* title, uint8_t frame_attr, uint8_t text_attr);
// Centred on the screen.
int16_t OpenCentredWindow(int16_t width, int16_t height, const char* box, const char* title,
                          uint8_t frame_attr, uint8_t text_attr);
// Closes the top window and restores what it covered; nothing with only window 0 open.
void CloseWindow();
// Closes a window that need not be on top; nothing for window 0 or one not open.
void RemoveWindow(int16_t id);
// Brings an open window to the top.
void RaiseWindow(int16_t id);

// Writes text in cur_attr at the position held in col/row and leaves there the position
// after it; the cursor does not move. Writing below the window scrolls it.
void WriteText(int16_t& col, int16_t& row, const char* text);
// WriteText at (col, row), then the cursor after the text.
void PrintAt(int16_t col, int16_t row, const char* text);
// PrintAt at the hardware cursor.
void PrintHere(const char* text);
// Blanks from (col, row) to the window's right edge in the window's attribute.
void ClearToEol(int16_t col, int16_t row);
// Blanks the window in its attribute; cursor to (1, 1).
void ClearWindow();
// Records the cursor in the window's record and, with cursor_by_bios, moves the hardware
// cursor there (kept inside the window).
void GotoXY(int16_t col, int16_t row);
void ScrollWindowUp(int16_t n);
void ScrollWindowDown(int16_t n);
// Applies the current window's recorded cursor position and shape.
void RestoreCursor();
// 1 starts off-screen drawing, 0 shows the result and ends it.
void BufferScreen(int16_t on);

// Internal operations, public for the viewer's own frames and for tests.
void DrawBox(int16_t col, int16_t row, int16_t width, int16_t height, const char* box,
             const char* title, uint8_t attr);
void SnapshotWindow();
void RestoreWindow(int16_t id);
void RepaintAll();
// Position of id in window_stack (0..window_count), or -1 when it is not open.
int16_t FindWindow(int16_t id);
