// The container kept open over a search pass: the hits come in disk order, so the documents
// of one container follow each other, and the container's disk, path and stream (and, on a
// multi-user installation, its cache copy) are found once for that run of hits instead of
// again for every document.
#pragma once

#include <cstdio>
#include <string>

struct SearchContainer {
    std::string name;        // disk, path on the disk, page form and jukebox of the container
    std::string doc_path;    // doc_path as OpenODFile completed it
    FILE* fp = nullptr;      // the open stream; doc_fp while a document of it is searched
    int16_t multi_user = 0;  // IsMultiUser when it was opened
};
extern SearchContainer search_container;

// True when the container kept open is `name`.
bool KeptContainerIs(const std::string& name);
// Closes the container kept open, if any.
void CloseKeptContainer();
// The container's stream was closed elsewhere (a refused page): only forget it.
void ForgetKeptContainer();
// The end of a search pass: the container kept open is closed.
void EndTextSearchPass();
