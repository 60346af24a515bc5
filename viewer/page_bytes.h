// The bytes of a container's pages read from its stream in pieces, for the work that finds
// pages by their bytes alone (page_scan.h): the loading of the page index and the text search
// over the hits. A page is scanned where it stands in the buffer; one that runs past the
// bytes read is scanned again once more of the file is in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "viewer/page_scan.h"

struct PageBytes {
    // The reads: the first of first_piece bytes, each one after it twice as large up to
    // most_piece. With align each read ends on a 4 KiB boundary of the file, so that the
    // stream's own buffer stays empty and large reads go straight into this one.
    PageBytes(size_t first_piece, size_t most_piece, bool align)
        : first_piece(first_piece), most_piece(most_piece), align(align), piece(first_piece) {}

    const size_t first_piece, most_piece;
    const bool align;
    std::vector<uint8_t> buf;  // allocated at the first read
    long base = 0;             // file position of buf[0]
    size_t off = 0;            // the next page's first byte in buf
    size_t avail = 0;          // bytes in buf
    bool at_end = false;
    int failed = 0;  // the cause of a read error (not the end of the file), or 0
    size_t piece;    // the size of the next read

    // Forgets the bytes held: the next page starts at the file position given.
    void Restart(long position);
    // The page at off, read on until it is whole or the scan leaves it to the page reader
    // (found false). After a read error found is false and failed holds its cause.
    PageScanResult Next(FILE* fp, bool compressed);
    // The first byte of the page at off, and the file position of that byte.
    const uint8_t* Page() const { return buf.data() + off; }
    long Position() const { return base + long(off); }
};
