// Positioning the open container at a page of the open document by its page index.
#pragma once

#include <cstdint>

// doc_fp at the start of page (from 1, at most total_pages); false, with nothing moved,
// when no container is open or the page is not in the index.
bool SeekPage(int32_t page);
