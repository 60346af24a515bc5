#include "viewer/overlay_merge.h"

#include <algorithm>
#include <cstring>

#include "program/qzglobal.h"

namespace {

constexpr unsigned char kMaskMark = 254;

// The masked copy of one page line that GetPrintLine hands out.
char print_line_buffer[kLineChars + 1];

// Lays the printable characters (33 to 126) of src over dst, n of them; the others leave
// dst's character. Written without a branch so that the compiler can do it in vectors.
void LayPrintable(char* __restrict dst, const char* __restrict src, int n) {
    for (int j = 0; j < n; ++j) {
        const unsigned char c = static_cast<unsigned char>(src[j]);
        dst[j] = static_cast<unsigned char>(c - 33) <= 126 - 33 ? char(c) : dst[j];
    }
}

}  // namespace

int StoredLineLength(const char* line) { return int(strnlen(line, kLineChars + 1)); }

int LineTextLength(const char* line) {
    int n = StoredLineLength(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    return n;
}

void CopyOverlayLine(char* dst, const char* src) {
    int n = StoredLineLength(src);
    if (n > kLineChars) n = kLineChars;
    std::memcpy(dst, src, size_t(n));
    dst[n] = '\0';
    for (char* p = dst; (p = static_cast<char*>(std::memchr(p, char(kMaskMark), size_t(dst + n - p)))); ++p) *p = ' ';
}

void MergeOverlay() {
    ViewerDocument& d = viewer_doc;
    const int overlay_count = d.overlay_lines.line_count;
    for (int i = 0; i < overlay_count && i < kPageBufferLines; ++i)
        CopyOverlayLine(d.view_lines.line[i], d.overlay_lines.line[i]);

    const int row_offset = qz_app.overlay_row_offset, col_offset = qz_app.overlay_col_offset;
    const bool masking = viewer_display.masking == 1;
    for (int i = 0; i < d.page_lines.line_count && i < kPageBufferLines; ++i) {
        const int target = row_offset + i;
        // Lines the overlay does not have are never shown: nothing is laid there.
        if (target < 0 || target >= overlay_count || target >= kPageBufferLines) continue;
        const char* page = d.page_lines.line[i];
        const char* overlay = d.overlay_lines.line[target];
        char* merged = d.view_lines.line[target];
        const int page_len = StoredLineLength(page), room = LineTextLength(overlay);
        // The page characters that land inside the overlay line's text; only printable
        // ones (33 to 126) are laid over it.
        const int first = col_offset < 0 ? -col_offset : 0;
        const int end = std::min(page_len, room - col_offset);
        if (!masking) {
            if (end > first) LayPrintable(merged + col_offset + first, page + first, end - first);
            continue;
        }
        for (int j = first; j < end; ++j) {
            const unsigned char c = static_cast<unsigned char>(page[j]);
            if (static_cast<unsigned char>(c - 33) > 126 - 33) continue;
            const int pos = col_offset + j;
            merged[pos] = static_cast<unsigned char>(overlay[pos]) == kMaskMark ? ' ' : char(c);
        }
    }
}

char* TakeColumns(char* dst, const char* src, int start, int len) {
    if (len < 0) len = 0;
    const int src_len = StoredLineLength(src);
    for (int i = 0; i < len; ++i) {
        const long pos = long(start) + i;
        unsigned char c = pos >= 0 && pos < src_len ? static_cast<unsigned char>(src[pos]) : ' ';
        dst[i] = c < 32 ? ' ' : char(c);
    }
    dst[len] = '\0';
    return dst;
}

const char* GetPrintLine(int line) {
    const ViewerDocument& d = viewer_doc;
    if (line < 0 || line >= kPageBufferLines) return "";
    const char* page = d.page_lines.line[line];
    if (viewer_display.masking == 0) return page;
    const int overlay_row = qz_app.overlay_row_offset + line;
    const bool has_overlay_row = overlay_row >= 0 && overlay_row < d.overlay_lines.line_count &&
                                 overlay_row < kPageBufferLines;
    const int n = StoredLineLength(page) > kLineChars ? kLineChars : StoredLineLength(page);
    const char* overlay = has_overlay_row ? d.overlay_lines.line[overlay_row] : "";
    const int overlay_len = StoredLineLength(overlay);
    for (int j = 0; j < n; ++j) {
        const int pos = qz_app.overlay_col_offset + j;
        const bool masked = pos >= 0 && pos < overlay_len && static_cast<unsigned char>(overlay[pos]) == kMaskMark;
        print_line_buffer[j] = masked ? ' ' : page[j];
    }
    print_line_buffer[n] = '\0';
    return print_line_buffer;
}
