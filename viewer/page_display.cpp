#include "viewer/page_display.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/overlay_merge.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int16_t kCounterCol = 68;
constexpr int kStatusWidth = 80;  // the counter ends here; wider screens show blanks beyond
constexpr char kNotesMark = 14;

ScreenState& S = screen_state;
ViewerDisplay& D = viewer_display;

// The attribute of a band row: band A for the first h of every 2h lines of the count
// given, band B for the others; normal text when there are no bands.
uint8_t BandAttr(long count) {
    const int h = D.greenbar_height;
    if (h <= 0) return S.normal_attr;
    long m = count % (2L * h);
    if (m < 0) m += 2L * h;
    return m < h ? D.greenbar_attr_a : D.greenbar_attr_b;
}

// Merged line k, or nullptr for a line the overlay does not have.
const char* MergedLine(long k) {
    if (k < 0 || k >= viewer_doc.overlay_lines.line_count || k >= kPageBufferLines) return nullptr;
    return viewer_doc.view_lines.line[k];
}

// len characters of line from position start (blanks where it has none) in attr at
// screen column col of row.
void PaintPart(int col, int row, const char* line, int start, int len, uint8_t attr) {
    if (len <= 0) return;
    std::vector<char> part(size_t(len) + 1);
    TakeColumns(part.data(), line ? line : "", start, len);
    S.cur_attr = attr;
    PrintAt(int16_t(col), int16_t(row), part.data());
}

// The page counter, then blanks beyond column 80, in normal text.
void ShowCounter() {
    char counter[32];
    std::snprintf(counter, sizeof counter, "%6.6ld:%6.6ld", long(viewer_doc.cur_page),
                  long(viewer_doc.total_pages));
    S.cur_attr = S.normal_attr;
    PrintAt(kCounterCol, S.screen_rows, counter);
    if (S.screen_cols > kStatusWidth)
        PrintAt(kStatusWidth + 1, S.screen_rows,
                std::string(size_t(S.screen_cols - kStatusWidth), ' ').c_str());
}

}  // namespace

void ShowPage(int16_t vc, int16_t vr) {
    if (D.title_lock == 1) {
        PaintTitleLocked(vc, vr);
        return;
    }
    int16_t col, row;
    GetCursorPos(col, row);
    const int width = StoredLineLength(viewer_doc.view_lines.line[0]) - 1;
    BufferScreen(1);
    const int cols = S.screen_cols;
    std::string text;
    for (int r = 1; r <= S.screen_rows; ++r) {
        const long k = long(vr) + r - 1;
        text.assign(size_t(cols > 0 ? cols : 0), ' ');
        if (const char* line = MergedLine(k)) {
            // From the line end of a shorter line on the row shows blanks, never older text.
            const int len = std::min(LineTextLength(line), width);
            for (int c = 0; c < cols; ++c) {
                const long j = long(vc) + c;
                if (j >= 0 && j < len) text[size_t(c)] = line[j];
            }
        }
        S.cur_attr = BandAttr(k + 3);
        PaintLine(D.marked_block, text.c_str(), int16_t(r), vc, vr);
        S.cur_attr = S.normal_attr;
    }
    ShowCounter();
    BufferScreen(0);
    D.page_step = 0;
    GotoXY(col, row);
}

void PaintLine(const int16_t* block, const char* text, int16_t r, int16_t vc, int16_t vr) {
    const long n = long(vr) + r;
    const long lmin = std::min(block[1], block[3]), lmax = std::max(block[1], block[3]);
    if (n < lmin || n > lmax) {
        PrintAt(1, r, text);
        return;
    }
    const long cmin = std::min(block[0], block[2]), cmax = std::max(block[0], block[2]);
    const int cols = S.screen_cols;
    const uint8_t row_attr = BandAttr(n + 2);
    const long first = std::max(1L, cmin - vc), last = std::min(long(cols), cmax - vc);
    if (first > last) {
        PaintPart(1, r, text, 0, cols, row_attr);
    } else {
        PaintPart(1, r, text, 0, int(first - 1), row_attr);
        PaintPart(int(first), r, text, int(first - 1), int(last - first + 1), S.reverse_attr);
        PaintPart(int(last + 1), r, text, int(last), int(cols - last), row_attr);
    }
    S.cur_attr = row_attr;
}

void PaintTitleLocked(int16_t vc, int16_t vr) {
    if (vc < D.lock_view_col) D.view_col = vc = D.lock_view_col;
    if (vr < D.lock_view_row) D.view_row = vr = D.lock_view_row;
    int16_t col, row;
    GetCursorPos(col, row);
    BufferScreen(1);
    const int cols = S.screen_cols, rows = S.screen_rows;
    // A lock set in the wide mode may be wider or higher than the normal screen.
    const int left = std::clamp<int>(D.lock_cols, 0, cols);
    const int locked_rows = std::clamp<int>(D.lock_rows, 0, rows - 1);
    const int scrolled_from = vc + D.lock_cols;
    for (int r = 1; r <= locked_rows; ++r) {
        const char* line = MergedLine(long(D.lock_view_row) + r - 1);
        PaintPart(1, r, line, D.lock_view_col, left, S.reverse_attr);
        PaintPart(left + 1, r, line, scrolled_from, cols - left, S.reverse_attr);
    }
    for (int r = locked_rows + 1; r <= rows - 1; ++r) {
        const long k = long(vr) + r - 1;
        const char* line = MergedLine(k);
        PaintPart(1, r, line, D.lock_view_col, left, S.reverse_attr);
        PaintPart(left + 1, r, line, scrolled_from, cols - left, BandAttr(k + 4));
    }
    S.cur_attr = S.normal_attr;
    ShowCounter();
    GotoXY(col, row);
    BufferScreen(0);
    D.page_step = 0;
}

void ShowStatusLine() {
    int16_t col, row;
    GetCursorPos(col, row);
    const char mark = viewer_doc.notes_exist == 1 ? kNotesMark : ' ';
    char text[96];
    std::snprintf(text, sizeof text, "%s%c F6=Search F7=Cursor Pg",
                  "F1=Help F2=Switch Esc=Exit F4=Print F5=Note", mark);
    S.cur_attr = uint8_t(viewer_screen.bg_colour * 16 + 14);
    PrintAt(1, S.screen_rows, text);
    S.cur_attr = S.normal_attr;
    GotoXY(col, row);
}
