#include "front/field_headings.h"

#include <cstring>

namespace {

std::string Clipped(const char* s) {
    std::string t(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

}  // namespace

void SplitFieldHeading(const char* heading, int width, FieldHeading* fh) {
    if (width < 1) width = 1;
    if (width > 20) width = 20;
    std::memset(fh->line1, ' ', size_t(width));
    fh->line1[width] = '\0';
    std::memcpy(fh->line2, fh->line1, sizeof fh->line2);
    // pos counts from 1 like the 4GL subscript; a "|" restarts the lower line at 0 so that
    // the character after it lands on position 1.
    std::string text = Clipped(heading ? heading : "");
    int pos = 1;
    for (char c : text) {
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
    std::string upper = Clipped(fh.line1);
    if (upper.empty()) return Clipped(fh.line2) + ":";
    return upper + " " + Clipped(fh.line2) + ":";
}
