// Window stack, boxes, text output, clearing, scrolling and the cursor of the current window.
#include "screen/window.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "pc/pc.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/video_copy.h"

// The order DrawBox expects: top left, top right, bottom left, bottom right, horizontal, vertical.
const char kSingleBox[7] = {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3', '\0'};

namespace {

ScreenState& S = screen_state;

// Both bounds are inclusive: left 5 and right 14 make 10 columns.
int WinWidth() { return S.win_right - S.win_left + 1; }
int WinHeight() { return S.win_bottom - S.win_top + 1; }
WindowRecord& Current() { return window_table[S.cur_window]; }

// True when n cells from screen column col of row lie on the screen: every copy into
// screen memory is checked against the geometry, whatever the caller set it to.
bool OnScreen(int col, int row, int n) {
    return S.screen_ptr != nullptr && row >= 1 && row <= S.screen_rows && col >= 1 && n >= 0 &&
           col + n - 1 <= S.screen_cols;
}

// n cells at a screen position, from a buffer of character/attribute pairs.
void PutCells(int col, int row, const uint8_t* cells, int n) {
    // A run that sticks out of the screen is dropped whole, not clipped.
    if (n <= 0 || !OnScreen(col, row, n)) return;
    VideoCopy(cells, S.screen_ptr + CellOffset(col, row), size_t(n) * 2);
}

void FillCells(int col, int row, int n, uint8_t ch, uint8_t attr) {
    if (n <= 0) return;
    std::vector<uint8_t> cells(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        cells[2 * i] = ch;
        cells[2 * i + 1] = attr;
    }
    PutCells(col, row, cells.data(), n);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The area a window's image covers: its inside, and its box when it has one.
struct Area {
    int top, bottom, left, right;
};
Area AreaOf(const WindowRecord& w) {
    int b = w.bordered ? 1 : 0;
    return {w.top - b, w.bottom + b, w.left - b, w.right + b};
}

// Saves the current window's image; false when its memory cannot be had.
bool TakeSnapshot() {
    WindowRecord& w = Current();
    Area a = AreaOf(w);
    int cols = a.right - a.left + 1, rows = a.bottom - a.top + 1;
    // An area without cells counts as saved, so the caller can go on.
    if (cols < 1 || rows < 1) {
        w.snapshot.clear();
        w.has_snapshot = true;
        return true;
    }
    try {
        // Rows that lie off the screen are not copied below and stay zero in the image.
        w.snapshot.assign(size_t(cols) * rows * 2, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int r = 0; r < rows; ++r)
        if (OnScreen(a.left, a.top + r, cols))
            VideoCopy(S.screen_ptr + CellOffset(a.left, a.top + r),
                      w.snapshot.data() + size_t(r) * cols * 2, size_t(cols) * 2);
    w.has_snapshot = true;
    return true;
}

// A buffer for one whole screen at the current geometry; empty when its memory cannot be had.
std::vector<uint8_t> ScreenBuffer() {
    size_t bytes = size_t(S.screen_rows > 0 ? S.screen_rows : 0) *
                   size_t(S.screen_cols > 0 ? S.screen_cols : 0) * 2;
    try {
        return std::vector<uint8_t>(bytes, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void ReleaseSnapshot(WindowRecord& w) {
    // The swap gives the memory back; clear() alone would keep the capacity.
    std::vector<uint8_t>().swap(w.snapshot);
    w.has_snapshot = false;
}

}  // namespace

void SnapshotWindow() { TakeSnapshot(); }

void RestoreWindow(int16_t id) {
    if (id < 0 || id > kMaxWindows || FindWindow(id) < 0) return;
    const WindowRecord& w = window_table[id];
    if (!w.has_snapshot) return;
    Area a = AreaOf(w);
    int cols = a.right - a.left + 1, rows = a.bottom - a.top + 1;
    // An image smaller than the area would be read past its end.
    if (cols < 1 || rows < 1 || w.snapshot.size() < size_t(cols) * rows * 2) return;
    for (int r = 0; r < rows; ++r)
        PutCells(a.left, a.top + r, w.snapshot.data() + size_t(r) * cols * 2, cols);
}

// Searches only the open part of the stack, bottom first; the entries above window_count are free
// ids and must not be found.
int16_t FindWindow(int16_t id) {
    for (int pos = 0; pos <= S.window_count && pos < kWindowSlots; ++pos)
        if (S.window_stack[pos] == id) return int16_t(pos);
    return -1;
}

// Paints the open windows from the bottom of the stack to the top in a private buffer, then shows
// the result with one copy, so the half-built stages stay off the screen.
void RepaintAll() {
    uint16_t saved_snow = S.cga_snow;
    uint8_t* saved_ptr = S.screen_ptr;
    // Must come before screen_ptr is switched, as the image is read from the live screen. An image
    // that already exists is kept: after CloseWindow the screen still shows the closed window on
    // top of this one.
    if (!Current().has_snapshot) TakeSnapshot();
    std::vector<uint8_t> buffer = ScreenBuffer();
    // Without a buffer the windows are painted straight onto the screen.
    if (!buffer.empty()) S.screen_ptr = buffer.data();
    // Painting into memory needs no retrace wait; the flag is back before the copy to the screen.
    S.cga_snow = 0;
    for (int pos = 0; pos <= S.window_count; ++pos) RestoreWindow(S.window_stack[pos]);
    S.cga_snow = saved_snow;
    // From here on the screen itself holds the current window. A stale image left behind would be
    // taken for its contents by the next repaint.
    ReleaseSnapshot(Current());
    if (!buffer.empty()) {
        S.screen_ptr = saved_ptr;
        if (saved_ptr != nullptr) VideoCopy(buffer.data(), saved_ptr, buffer.size());
    }
    RestoreCursor();
}

// Position is relative to the current window and names the top left corner; width and height count
// the inside, so the box covers width + 2 by height + 2 cells. It is held to the screen, not to
// the window.
void DrawBox(int16_t col, int16_t row, int16_t width, int16_t height, const char* box,
             const char* title, uint8_t attr) {
    uint8_t saved_attr = S.cur_attr;
    S.cur_attr = attr;
    if (width > kMaxBoxWidth) width = kMaxBoxWidth;
    if (width < 0) width = 0;
    // A box string shorter than six characters draws blanks for the missing parts.
    uint8_t part[6];
    size_t given = box ? std::strlen(box) : 0;
    for (int i = 0; i < 6; ++i) part[i] = i < int(given) ? uint8_t(box[i]) : ' ';
    int sc = S.win_left + col - 1, sr = S.win_top + row - 1;  // screen position of the corner

    std::vector<uint8_t> line(size_t(width + 2) * 2);
    auto horizontal = [&](uint8_t left, uint8_t right) {
        line[0] = left;
        for (int i = 1; i <= width; ++i) line[2 * i] = part[4];
        line[2 * (width + 1)] = right;
        for (int i = 0; i < width + 2; ++i) line[2 * i + 1] = attr;
    };
    horizontal(part[0], part[1]);
    PutCells(sc, sr, line.data(), width + 2);
    if (title != nullptr) {
        int len = int(std::strlen(title));
        // A title wider than the inside is left out whole, not shortened.
        if (len <= width && len > 0) {
            std::vector<uint8_t> cells(size_t(len) * 2);
            for (int i = 0; i < len; ++i) {
                cells[2 * i] = uint8_t(title[i]);
                cells[2 * i + 1] = attr;
            }
            PutCells(sc + 1, sr, cells.data(), len);
        }
    }
    for (int r = 1; r <= height; ++r) {
        FillCells(sc, sr + r, 1, part[5], attr);
        FillCells(sc + width + 1, sr + r, 1, part[5], attr);
    }
    // The same line buffer is refilled for the bottom edge.
    horizontal(part[2], part[3]);
    PutCells(sc, sr + height + 1, line.data(), width + 2);
    S.cur_attr = saved_attr;
}

// Fits the window to the screen, saves the one it will cover, draws the frame, then fills its
// record and clears the inside. Each return of -1 comes before the stack or the current window
// changes.
int16_t OpenWindow(int16_t col, int16_t row, int16_t width, int16_t height, const char* box,
                   const char* title, uint8_t frame_attr, uint8_t text_attr) {
    if (S.window_count >= kMaxWindows || S.screen_ptr == nullptr) return -1;
    if (width < 1 || height < 1) return -1;
    if (width > kMaxWindowWidth) width = kMaxWindowWidth;
    bool boxed = box != nullptr && box[0] != '\0';
    const int cols = S.screen_cols, rows = S.screen_rows;
    if (!boxed) {
        if (col < 1) col = 1;
        if (row < 1) row = 1;
        if (width > cols) width = int16_t(cols);
        if (height > rows) height = int16_t(rows);
        // On 80 columns, a width of 10 asked for at column 75 moves to 71 and ends on column 80.
        if (col + width > cols) col = int16_t(cols - width + 1);
        if (row + height > rows) row = int16_t(rows - height + 1);
    } else {
        // The box takes one cell on each side, so the inside keeps off the screen's edges. On 25
        // rows, a height of 10 asked for at row 20 moves to 15: the inside ends on row 24 and the
        // box lies on 25.
        if (col < 2) col = 2;
        if (row < 2) row = 2;
        if (width + 2 > cols) width = int16_t(cols - 2);
        if (height + 2 > rows) height = int16_t(rows - 2);
        if (col + width + 2 > cols) col = int16_t(cols - width);
        if (row + height + 1 > rows) row = int16_t(rows - height);
    }
    if (width < 1 || height < 1) return -1;  // a screen too small for the box

    // The entry just above the open windows is the next free id; the window_count test at the top
    // keeps this index within the array.
    int16_t id = S.window_stack[S.window_count + 1];
    // The covered window's image must exist before anything is drawn over it.
    if (!TakeSnapshot()) return -1;
    window_table[id].bordered = boxed ? 1 : 0;
    S.window_count += 1;
    S.cur_window = id;
    // The bounds span the whole screen for a moment, so that the window-relative position DrawBox
    // takes equals the screen position.
    S.win_top = 1;
    S.win_bottom = int16_t(rows);
    S.win_left = 1;
    S.win_right = int16_t(cols);
    if (boxed) DrawBox(int16_t(col - 1), int16_t(row - 1), width, height, box, title, frame_attr);

    WindowRecord& w = window_table[id];
    // The id may have served an earlier window, whose image must not pass for this one's.
    ReleaseSnapshot(w);
    S.cur_attr = text_attr;
    w.attribute = text_attr;
    w.top = row;
    w.bottom = int16_t(row + height - 1);
    w.left = col;
    w.right = int16_t(col + width - 1);
    // ClearWindow works on the current bounds, so they must be those of the new window by then.
    LoadWindowBounds();
    // The shape has to be in the record before ClearWindow, which ends up in RestoreCursor and
    // reads it.
    if (S.screen_mode == 7) {
        w.cursor_start = 11;
        w.cursor_end = 12;
    } else {
        w.cursor_start = 6;
        w.cursor_end = 7;
    }
    SetCursorMode(1);
    ClearWindow();
    return id;
}

int16_t OpenCentredWindow(int16_t width, int16_t height, const char* box, const char* title,
                          uint8_t frame_attr, uint8_t text_attr) {
    // Halves are rounded down: a width of 20 on 80 columns starts at column 30.
    return OpenWindow(int16_t(S.screen_cols / 2 - width / 2),
                      int16_t(S.screen_rows / 2 - height / 2), width, height, box, title,
                      frame_attr, text_attr);
}

void CloseWindow() {
    if (S.window_count == 0) return;
    // The closed id stays in the entry just above the new top, which makes it the next one
    // OpenWindow hands out.
    S.window_count -= 1;
    S.cur_window = S.window_stack[S.window_count];
    LoadWindowBounds();
    // The window now on top was saved when it was covered, and RepaintAll brings it back from that
    // image.
    RepaintAll();
}

void RemoveWindow(int16_t id) {
    if (id == 0) return;
    int16_t pos = FindWindow(id);
    if (pos < 0) return;
    if (pos == S.window_count) {
        // The top window needs no reordering, but the one below has to become current.
        CloseWindow();
        return;
    }
    // Saves the current window while it is still intact on the screen; it stays current
    // throughout.
    TakeSnapshot();
    // Closes the gap and parks the id among the free ones: with three windows open, 0 3 1 2
    // becomes 0 1 2 3 when 3 is removed, and the count drops to 2.
    for (int k = pos; k < S.window_count; ++k) S.window_stack[k] = S.window_stack[k + 1];
    S.window_stack[S.window_count] = id;
    ReleaseSnapshot(window_table[id]);
    S.window_count -= 1;
    RepaintAll();
}

void RaiseWindow(int16_t id) {
    if (id == 0 || id == S.cur_window) return;
    int16_t pos = FindWindow(id);
    if (pos < 0) return;
    // Must precede the drawing below, which may cover part of the current window.
    TakeSnapshot();
    for (int k = pos; k < S.window_count; ++k) S.window_stack[k] = S.window_stack[k + 1];
    S.window_stack[S.window_count] = id;
    // Raising a window uncovers nothing, so painting its own image on top is enough and no full
    // repaint is needed.
    RestoreWindow(id);
    S.cur_window = id;
    // The image is released only after it has been painted; later writes go to the screen and
    // would leave it out of date.
    ReleaseSnapshot(window_table[id]);
    LoadWindowBounds();
    RestoreCursor();
}

// Writes in cur_attr from a window position, wraps at the right edge and scrolls at the bottom.
// The position after the text goes back through col_io and row_io; placing the cursor there is
// left to the caller, as PrintAt does.
void WriteText(int16_t& col_io, int16_t& row_io, const char* text) {
    const int W = WinWidth(), H = WinHeight();
    if (W < 1 || H < 1) return;
    int row = row_io, col = col_io;
    // A start below the window scrolls once, however far below it is, and writes on the last row.
    if (row > H) {
        row = H;
        ScrollWindowUp(1);
    }
    if (col > W) col = W;
    int sc = Clamp(S.win_left + col - 1, S.win_left, S.win_right);
    int sr = Clamp(S.win_top + row - 1, S.win_top, S.win_bottom);

    // A write takes at most kMaxTextWrite characters, so its cells fit a fixed buffer: the
    // write that the loading window makes for every page allocates nothing.
    uint8_t cells[kMaxTextWrite * 2];
    const size_t len = text ? strnlen(text, kMaxTextWrite) : 0;
    for (size_t i = 0; i < len; ++i) {
        cells[2 * i] = uint8_t(text[i]);
        cells[2 * i + 1] = S.cur_attr;
    }

    int rows_written = 0, last_row_cells = 0;
    size_t done = 0;
    for (;;) {
        // What is left of the row or of the text, whichever is shorter. An empty text gives 0, and
        // the loop ends after one pass.
        int n = int(std::min<size_t>(size_t(S.win_right - sc + 1), len - done));
        PutCells(sc, sr, cells + done * 2, n);
        done += size_t(n);
        ++rows_written;
        last_row_cells = n;
        if (done >= len) break;
        sc = S.win_left;
        // Past the last row the window moves up, taking the rows just written with it, and writing
        // goes on at the bottom.
        if (++sr > S.win_bottom) {
            ScrollWindowUp(1);
            sr = S.win_bottom;
        }
    }
    int row_after = row + rows_written - 1;
    // In a window 10 wide, 5 characters from column 8 put 3 on the first row and 2 on the next, so
    // the column after is 3.
    int col_after = row_after > row ? last_row_cells + 1 : col + int(len);
    // A row filled to its edge continues at the start of the next one. On the last row the column
    // stays past the edge instead, so filling the final cell does not scroll.
    if (col_after > W && row_after < H) {
        col_after = 1;
        ++row_after;
    }
    col_io = int16_t(col_after);
    row_io = int16_t(row_after);
}

void PrintAt(int16_t col, int16_t row, const char* text) {
    // WriteText updates these by-value copies, so the caller's variables stay as they were.
    WriteText(col, row, text);
    GotoXY(col, row);
}

void PrintHere(const char* text) {
    int16_t col, row;
    // Starts from the BIOS cursor, not from the position kept in the window's record.
    GetCursorPos(col, row);
    PrintAt(col, row, text);
}

void ClearToEol(int16_t col, int16_t row) {
    const int W = WinWidth(), H = WinHeight();
    if (col > W || row > H) return;
    if (col < 1) col = 1;  // blanks from the left edge, never into the next row
    // Exactly the cells left in the row, so WriteText has no reason to wrap or scroll.
    int n = W - col + 1;
    if (n > kMaxClearToEol) n = kMaxClearToEol;
    char blanks[kMaxClearToEol + 1];
    std::memset(blanks, ' ', size_t(n));
    blanks[n] = '\0';
    uint8_t saved = S.cur_attr;
    // Blanks take the window's own attribute, as in scrolling, whatever colour text is being
    // written in.
    S.cur_attr = Current().attribute;
    WriteText(col, row, blanks);
    S.cur_attr = saved;
}

void ClearWindow() {
    // One row more than the height: nothing is left to copy, and every row is blanked.
    ScrollWindowUp(int16_t(WinHeight() + 1));
    GotoXY(1, 1);
}

void GotoXY(int16_t col, int16_t row) {
    WindowRecord& w = Current();
    // The record keeps the position as given; only the hardware position below is clamped to the
    // window.
    w.cursor_col = col;
    w.cursor_row = row;
    if (S.cursor_by_bios == 1) {
        // The final - 1 is for the BIOS, which counts from 0: row 3 with win_top 5 is screen row
        // 7, sent as 6.
        const uint8_t screen_row = uint8_t(Clamp(S.win_top + row - 1, S.win_top, S.win_bottom) - 1);
        const uint8_t screen_col =
            uint8_t(Clamp(S.win_left + col - 1, S.win_left, S.win_right) - 1);
        // A running number rewritten in place leaves the cursor where it is: the BIOS is
        // asked where the page's cursor stands, and only told to move it when it is elsewhere.
        pc_regs r;
        r.set_ah(0x03);
        r.set_bh(uint8_t(S.screen_page));
        pc_int10(r);
        if (r.dh() != screen_row || r.dl() != screen_col) {
            r.set_ah(0x02);
            r.set_bh(uint8_t(S.screen_page));
            r.set_dh(screen_row);
            r.set_dl(screen_col);
            pc_int10(r);
        }
    }
}

void ScrollWindowUp(int16_t n) {
    if (n < 1) return;
    const int W = WinWidth(), H = WinHeight();
    WindowRecord& w = Current();
    if (W >= 1 && H >= 1 && S.screen_ptr != nullptr) {
        // Top row first, since rows move up and a row must be read before another lands on it.
        // With 10 rows and n 2, rows 3 to 10 go to 1 to 8, and 9 and 10 are blanked.
        for (int r = n + 1; r <= H; ++r) {
            int from = S.win_top + r - 1, to = from - n;
            if (OnScreen(S.win_left, from, W) && OnScreen(S.win_left, to, W))
                VideoCopy(S.screen_ptr + CellOffset(S.win_left, from),
                          S.screen_ptr + CellOffset(S.win_left, to), size_t(W) * 2);
        }
        // An n of the height or more blanks the whole window.
        for (int r = n >= H ? 1 : H - n + 1; r <= H; ++r)
            FillCells(S.win_left, S.win_top + r - 1, W, ' ', w.attribute);
    }
    // A cursor on one of the rows that scrolled away goes to the window's first cell.
    if (w.cursor_row <= n) {
        w.cursor_col = 1;
        w.cursor_row = 1;
    } else
        w.cursor_row = int16_t(w.cursor_row - n);
    RestoreCursor();
}

void ScrollWindowDown(int16_t n) {
    if (n < 1) return;
    const int W = WinWidth(), H = WinHeight();
    WindowRecord& w = Current();
    if (W >= 1 && H >= 1 && S.screen_ptr != nullptr) {
        // Bottom row first, the reverse of scrolling up, because here the rows move down onto rows
        // still to be read.
        for (int r = H - n; r >= 1; --r) {
            int from = S.win_top + r - 1, to = from + n;
            if (OnScreen(S.win_left, from, W) && OnScreen(S.win_left, to, W))
                VideoCopy(S.screen_ptr + CellOffset(S.win_left, from),
                          S.screen_ptr + CellOffset(S.win_left, to), size_t(W) * 2);
        }
        for (int r = 1; r <= n && r <= H; ++r)
            FillCells(S.win_left, S.win_top + r - 1, W, ' ', w.attribute);
    }
    // The cursor moves down with its row but stops at the last one.
    w.cursor_row = int16_t(w.cursor_row + n > H ? H : w.cursor_row + n);
    RestoreCursor();
}

// Puts the hardware cursor where the current window's record has it; the bounds must already be
// that window's, since GotoXY adds them.
void RestoreCursor() {
    const WindowRecord& w = Current();
    GotoXY(w.cursor_col, w.cursor_row);
    SetCursorShape(w.cursor_start, w.cursor_end);
}

// Sends drawing to a memory copy of the screen by swapping screen_ptr, and shows it all at once
// when switched off. Repeating the same value does nothing, so calls do not nest; values other
// than 0 and 1 are ignored.
void BufferScreen(int16_t on) {
    OffScreenState& o = off_screen;
    if (on == 1) {
        if (o.on) return;
        o.on = true;
        o.saved_cursor_by_bios = S.cursor_by_bios;
        // While drawing is off-screen, cursor calls change only the window records.
        S.cursor_by_bios = 0;
        o.saved_cga_snow = S.cga_snow;
        o.saved_screen_ptr = S.screen_ptr;
        o.buffer = ScreenBuffer();
        // Without a buffer drawing stays on the live screen, but on remains set so that switching
        // off still restores the cursor flag.
        if (o.buffer.empty() || S.screen_ptr == nullptr) {
            o.buffer.clear();
            return;
        }
        // The buffer starts as the present screen, because all of it is copied back and cells
        // nobody drew must survive. The copy runs before cga_snow is cleared, as it still reads
        // the screen.
        VideoCopy(S.screen_ptr, o.buffer.data(), o.buffer.size());
        S.cga_snow = 0;
        // screen_ptr now points into the buffer, which must not be resized until drawing is
        // switched off.
        S.screen_ptr = o.buffer.data();
    } else if (on == 0) {
        if (!o.on) return;
        // Both are restored before the copy, so that it reaches the real screen and waits for the
        // retrace where needed.
        S.cga_snow = o.saved_cga_snow;
        S.screen_ptr = o.saved_screen_ptr;
        if (!o.buffer.empty() && S.screen_ptr != nullptr)
            VideoCopy(o.buffer.data(), S.screen_ptr, o.buffer.size());
        // Must come before the two cursor calls, or they would update the record and leave the
        // hardware cursor alone.
        S.cursor_by_bios = o.saved_cursor_by_bios;
        const WindowRecord& w = Current();
        SetCursorShape(w.cursor_start, w.cursor_end);
        GotoXY(w.cursor_col, w.cursor_row);
        std::vector<uint8_t>().swap(o.buffer);
        o.on = false;
    }
}
