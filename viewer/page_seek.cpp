/*
 * Turns a page number counted from 1 into a file offset and seeks there, checking bounds first.
 */
#include "viewer/page_seek.h"

#include <cstdio>

#include "viewer/viewer_state.h"

bool SeekPage(int32_t page) {
    ViewerDocument& d = viewer_doc;
    if (d.doc_fp == nullptr || page < 1 || page > d.total_pages || page > kPageIndexEntries)
        return false;
    return std::fseek(d.doc_fp, d.page_index[page - 1], SEEK_SET) == 0;
}
