// The text search over the hits (F6 of the query hit list): the search pass, which asks for
// a text, searches every hit document in disk order and marks the documents that hold it
// "HIT" in hittable, and its result phase, which shows the one document found or lists
// the found hits, then sets the marks back.
#pragma once

#include <cstdint>
#include <vector>

// Called through the 4GL calling convention; takes no arguments, returns nothing. Leaves the
// query list's state, row texts and frame header as they were before it.
int SearchHits(int nargs);

// What the pass hands its result phase, one instance.
struct TextSearchState {
    // Documents found. Counted as an INTEGER, like the hits themselves: a SMALLINT could not
    // hold the count of a long hit list.
    int32_t found_count = 0;
    int32_t search_rowid = 0;
    char last_label[12] = "";
    // Found rows that carried the batch mark: the reset gives it back to them, so the batch
    // run and the list's "B" still agree after a search.
    std::vector<int32_t> batch_rowids;
    char reply_char[2] = "";
};
extern TextSearchState text_search;

// The result phase, entered with found_count of 1 or more: the single found document is
// viewed at once; two or more are listed in the text-search hit list until Esc or F3. Ends
// with every "HIT" mark set back.
void ShowSearchResult();
