// The text search in one hit document: the front end's text search over the hits calls it
// once for every hit, disk by disk. It opens the hit's container on its optical disk, goes
// to the document's first page and compares every line of the document's pages with the
// search text without regard to case; the outcome goes back in search_result.
#pragma once

#include <string>
#include <string_view>

// The search compares the pages in blocks where their bytes allow it; tests switch that off
// to compare with the line-by-line search.
struct HitSearchState {
    bool block_search = true;
};
extern HitSearchState hit_search;

// Called through the 4GL calling convention with no arguments; pushes nothing, returns 0.
// Expects search_result 0 and leaves 0 (not found, or go on), 1 (found), 26 (skip the rest
// of this disk) or 27 (stop the whole search). When the disk is absent and the user gives up
// at the disk prompt, asks whether to stop, skip the disk or go on.
int SearchDocumentText(int nargs);

// Reads the document's pages from doc_fp, positioned at its first page, until the text is
// found, doc_pages pages are read, the file ends or the user presses Esc (27).
void SearchPages();

// The start of a search over the hits: the page positions remembered for the container
// searched last are forgotten, and a container kept open is closed (EndTextSearchPass,
// search_container.h, closes it at the end). Within one pass the hits come in disk order, so a document
// is found from the page where the container's previous search left off, not by reading
// the container again from its start.
void StartTextSearchPass();

// The text compared with each line: search_text without its trailing blanks (leading blanks
// stay), letters a to z as capitals.
std::string TextSearchPattern(const char* search_text);
// True when pattern stands anywhere in line (a stored line, NUL-terminated), the line's
// letters a to z taken as capitals. An empty pattern stands in every line.
bool LineHasPattern(const char* line, std::string_view pattern);
