// The document a viewer benchmark works on: its container open as doc_fp, its page index
// built by reading the pages one after another (what LoadPages leaves, without its window)
// and page 1 read and merged under the overlay.
#pragma once

#include <cstdio>

#include "viewer/container_reader.h"
#include "viewer/overlay_merge.h"
#include "viewer/viewer_state.h"

inline void bench_index_document(int pages) {
    ViewerDocument& d = viewer_doc;
    d.page_index[0] = 0;
    for (int k = 1; k < pages; ++k) {
        ReadPage();
        d.page_index[k] = std::ftell(d.doc_fp);
    }
    d.total_pages = pages;
    std::fseek(d.doc_fp, 0, SEEK_SET);
    ReadPage();
    d.cur_page = 1;
    MergeOverlay();
}
