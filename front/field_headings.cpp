#include "front/field_headings.h"

#include <cstring>

#include "fgl/fgl_char.h"
#include "fgl/fgl_let.h"

void SplitFieldHeading(const char* heading, int width, FieldHeading* fh) {
    if (width < 1) width = 1;
    if (width > 20) width = 20;
    std::memset(fh->line1, ' ', size_t(width));
    fh->line1[width] = '\0';
    std::memcpy(fh->line2, fh->line1, sizeof fh->line2);
    // pos counts from 1 like the 4GL subscript; a "|" restarts the lower line at 0 so that
    // the character after it lands on position 1.
    int pos = 1;
    for (char c : fgl_clipped(heading)) {
        if (c == '|') {
            std::memcpy(fh->line1, fh->line2, sizeof fh->line1);
            std::memset(fh->line2, ' ', size_t(width));
            fh->line2[width] = '\0';
            pos = 0;
        } else if (pos >= 1 && pos <= width) {
            fh->line2[pos - 1] = c == ':' ? ' ' : c;
        }
        ++pos;
    }
}

std::string QueryScreenHeading(const FieldHeading& fh) {
    std::string_view upper = fgl_clipped(fh.line1);
    if (upper.empty()) return fgl_display(fgl_clipped(fh.line2), ":");
    return fgl_display(upper, " ", fgl_clipped(fh.line2), ":");
}
