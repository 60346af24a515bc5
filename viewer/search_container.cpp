#include "viewer/search_container.h"

#include "viewer/viewer_state.h"

SearchContainer search_container;

bool KeptContainerIs(const std::string& name) {
    return search_container.fp && search_container.name == name;
}

void CloseKeptContainer() {
    SearchContainer& k = search_container;
    if (k.fp) {
        // The viewer's stream may be this one while a document of it is searched.
        if (viewer_doc.doc_fp == k.fp) viewer_doc.doc_fp = nullptr;
        std::fclose(k.fp);
    }
    k = SearchContainer{};
}

void ForgetKeptContainer() { search_container = SearchContainer{}; }

void EndTextSearchPass() { CloseKeptContainer(); }
