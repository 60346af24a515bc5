#include "viewer/overlay_merge.h"

#include <algorithm>
#include <cstring>

#include "program/qzglobal.h"

namespace {

constexpr unsigned char kMaskMark = 254;

// Sixteen characters at a time: the merge works on whole blocks of a line, choosing each
// byte with a mask instead of a branch. A comparison of two blocks gives all ones in each
// byte where it holds, zero elsewhere.
typedef unsigned char Block16 __attribute__((vector_size(16)));
constexpr int kBlock = 16;

Block16 LoadBlock(const char* p) {
    Block16 b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

void StoreBlock(char* p, Block16 b) { std::memcpy(p, &b, sizeof b); }

Block16 Splat(unsigned char c) { return Block16{} + c; }

// Runs block(j) over the n characters of a line sixteen at a time, or byte(j) one at a time
// for a line shorter than a block. A line's last block overlaps the one before it, so every
// block function must give for a character done twice what it gives done once.
template <class BlockFn, class ByteFn>
void ByBlocks(int n, BlockFn block, ByteFn byte) {
    if (n < kBlock) {
        for (int j = 0; j < n; ++j) byte(j);
        return;
    }
    for (int j = 0; j + kBlock <= n; j += kBlock) block(j);
    if (n % kBlock) block(n - kBlock);
}

// The masked copy of one page line that GetPrintLine hands out.
char print_line_buffer[kLineChars + 1];

// All ones where the character is printable (33 to 126), else zero.
Block16 PrintableMask(Block16 c) { return Block16(c - 33 <= 126 - 33); }

bool Printable(unsigned char c) { return static_cast<unsigned char>(c - 33) <= 126 - 33; }

// Lays the printable characters (33 to 126) of src over dst, n of them; the others leave
// dst's character.
void LayPrintable(char* __restrict dst, const char* __restrict src, int n) {
    ByBlocks(
        n,
        [&](int j) {
            const Block16 c = LoadBlock(src + j), mask = PrintableMask(c);
            StoreBlock(dst + j, (c & mask) | (LoadBlock(dst + j) & ~mask));
        },
        [&](int j) {
            const unsigned char c = static_cast<unsigned char>(src[j]);
            if (Printable(c)) dst[j] = char(c);
        });
}

// The same with masking on: a printable character on a masked position of the overlay
// (overlay, the overlay line at dst's place) is laid as a blank.
void LayPrintableMasked(char* __restrict dst, const char* __restrict src, const char* overlay,
                        int n) {
    const Block16 blanks = Splat(' '), marks = Splat(kMaskMark);
    ByBlocks(
        n,
        [&](int j) {
            const Block16 c = LoadBlock(src + j), mask = PrintableMask(c);
            const Block16 masked = Block16(LoadBlock(overlay + j) == marks);
            const Block16 laid = (blanks & masked) | (c & ~masked);
            StoreBlock(dst + j, (laid & mask) | (LoadBlock(dst + j) & ~mask));
        },
        [&](int j) {
            const unsigned char c = static_cast<unsigned char>(src[j]);
            if (Printable(c))
                dst[j] = static_cast<unsigned char>(overlay[j]) == kMaskMark ? ' ' : char(c);
        });
}

}  // namespace

// Gives kLineChars + 1 when no terminator lies in that range, which is why CopyOverlayLine and
// GetPrintLine cap the result.
int StoredLineLength(const char* line) { return int(strnlen(line, kLineChars + 1)); }

int LineTextLength(const char* line) {
    int n = StoredLineLength(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    return n;
}

namespace {

// Copies the n characters of an overlay line (n at most kLineChars) with every mark 254 as
// a blank, and terminates the copy.
void CopyMarksBlank(char* __restrict dst, const char* __restrict src, int n) {
    const Block16 blanks = Splat(' '), marks = Splat(kMaskMark);
    ByBlocks(
        n,
        [&](int j) {
            const Block16 c = LoadBlock(src + j), marked = Block16(c == marks);
            StoreBlock(dst + j, (blanks & marked) | (c & ~marked));
        },
        [&](int j) { dst[j] = static_cast<unsigned char>(src[j]) == kMaskMark ? ' ' : src[j]; });
    dst[n] = '\0';
}

}  // namespace

void CopyOverlayLine(char* dst, const char* src) {
    int n = StoredLineLength(src);
    if (n > kLineChars) n = kLineChars;
    CopyMarksBlank(dst, src, n);
}

namespace {

// The overlay as every merge starts from it (its marks as blanks) and the text length of
// each of its lines (before the line end: page text lands only inside it). A print merges
// page after page over the same overlay, so these are made again only when overlay_lines
// no longer holds the bytes they were made from.
struct CleanOverlay {
    PageBuffer source;  // the overlay lines as they were when the copy was made
    PageBuffer lines;
    int room[kPageBufferLines] = {};
    int count = -1;
};

CleanOverlay clean_overlay;

const CleanOverlay& CleanOverlayOf(const PageBuffer& overlay, int count) {
    CleanOverlay& c = clean_overlay;
    const size_t bytes = size_t(count) * sizeof overlay.line[0];
    if (c.count == count && std::memcmp(c.source.line, overlay.line, bytes) == 0) return c;
    std::memcpy(c.source.line, overlay.line, bytes);
    for (int i = 0; i < count; ++i) {
        const char* line = overlay.line[i];
        int n = StoredLineLength(line);
        if (n > kLineChars) n = kLineChars;
        CopyMarksBlank(c.lines.line[i], line, n);
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
        c.room[i] = n;
    }
    c.count = count;
    return c;
}

}  // namespace

void MergeOverlay() {
    ViewerDocument& d = viewer_doc;
    const int overlay_count =
        std::max(0, std::min<int>(d.overlay_lines.line_count, kPageBufferLines));
    // Every overlay line with its masked positions as blanks; whole lines are copied, what
    // follows a line's terminator being no part of it.
    const CleanOverlay& clean = CleanOverlayOf(d.overlay_lines, overlay_count);
    std::memcpy(d.view_lines.line, clean.lines.line,
                size_t(overlay_count) * sizeof d.view_lines.line[0]);
    const int* room = clean.room;

    const int row_offset = qz_app.overlay_row_offset, col_offset = qz_app.overlay_col_offset;
    const bool masking = viewer_display.masking == 1;
    for (int i = 0; i < d.page_lines.line_count && i < kPageBufferLines; ++i) {
        const int target = row_offset + i;
        // Lines the overlay does not have are never shown: nothing is laid there.
        if (target < 0 || target >= overlay_count) continue;
        const char* page = d.page_lines.line[i];
        const char* overlay = d.overlay_lines.line[target];
        char* merged = d.view_lines.line[target];
        // The page characters that land inside the overlay line's text; only printable
        // ones (33 to 126) are laid over it.
        const int first = col_offset < 0 ? -col_offset : 0;
        const int end = std::min(StoredLineLength(page), room[target] - col_offset);
        if (end <= first) continue;
        char* at = merged + col_offset + first;
        if (masking)
            LayPrintableMasked(at, page + first, overlay + col_offset + first, end - first);
        else
            LayPrintable(at, page + first, end - first);
    }
}

char* TakeColumns(char* dst, const char* src, int start, int len) {
    if (len < 0) len = 0;
    const int src_len = StoredLineLength(src);
    for (int i = 0; i < len; ++i) {
        const long pos = long(start) + i;
        // With src "AB", start -1 and len 4, the result is a blank, A, B and a blank.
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
        const bool masked =
            pos >= 0 && pos < overlay_len && static_cast<unsigned char>(overlay[pos]) == kMaskMark;
        print_line_buffer[j] = masked ? ' ' : page[j];
    }
    print_line_buffer[n] = '\0';
    return print_line_buffer;
}
