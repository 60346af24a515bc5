#include "viewer/page_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr long kReadAlign = 4096;

}  // namespace

void PageBytes::Restart(long position) {
    base = position;
    off = avail = 0;
    at_end = false;
    failed = 0;
    piece = first_piece;
}

PageScanResult PageBytes::Next(FILE* fp, bool compressed) {
    if (buf.size() < kMaxPageScanBytes + most_piece) buf.resize(kMaxPageScanBytes + most_piece);
    PageScanResult page = ScanPage(buf.data() + off, avail - off, at_end, compressed);
    while (!page.found && !at_end && avail - off < kMaxPageScanBytes) {
        std::memmove(buf.data(), buf.data() + off, avail - off);
        base += long(off);
        avail -= off;
        off = 0;
        size_t want = piece - (align ? size_t((base + long(avail)) % kReadAlign) : 0);
        want = std::min(want, buf.size() - avail);
        piece = std::min(piece * 2, most_piece);
        const size_t got = std::fread(buf.data() + avail, 1, want, fp);
        avail += got;
        at_end = got < want;
        if (at_end && std::ferror(fp)) {
            failed = errno != 0 ? errno : EIO;
            page.found = false;
            return page;
        }
        page = ScanPage(buf.data(), avail, at_end, compressed);
    }
    return page;
}
