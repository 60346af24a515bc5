#include "viewer/overlay_merge.h"

#include <cstring>

#include "program/qzglobal.h"

namespace {

constexpr unsigned char kMaskMark = 254;

// The masked copy of one page line that GetPrintLine hands out.
char print_line_buffer[kLineChars + 1];

bool Masked(const char* overlay_line, int pos) {
    return pos >= 0 && pos < StoredLineLength(overlay_line) &&
           static_cast<unsigned char>(overlay_line[pos]) == kMaskMark;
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
    for (int i = 0; i < n; ++i)
        dst[i] = static_cast<unsigned char>(src[i]) == kMaskMark ? ' ' : src[i];
    dst[n] = '\0';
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
        for (int j = 0; j < page_len; ++j) {
            const unsigned char c = static_cast<unsigned char>(page[j]);
            if (c < 33 || c > 126) continue;
            const int pos = col_offset + j;
            if (pos < 0) continue;
            if (pos >= room) break;
            merged[pos] = masking && Masked(overlay, pos) ? ' ' : char(c);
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
    for (int j = 0; j < n; ++j) {
        const bool masked =
            has_overlay_row && Masked(d.overlay_lines.line[overlay_row], qz_app.overlay_col_offset + j);
        print_line_buffer[j] = masked ? ' ' : page[j];
    }
    print_line_buffer[n] = '\0';
    return print_line_buffer;
}
