// The text search in one hit document, with the page starts of the container searched last
// remembered across the calls of one search over the hits.
#include "viewer/hit_text_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "screen/read_key.h"
#include "viewer/container_reader.h"
#include "viewer/disk_location.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int16_t kEsc = 27;

char Capital(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The starts of the pages of the container searched last: page_start[k] is the stream
// position of page k + 1 as the page skip before a document finds it, known from page 1
// without a gap. A container is named by its disk, its path on the disk and the page form,
// so a cache copy of it reads the same.
struct ContainerPages {
    std::string container;
    std::vector<long> page_start;
    // The search of the open document reads its pages on the skip's own line boundaries,
    // so where its pages end are page starts too.
    bool pages_aligned = false;
};
ContainerPages container_pages;

// The document's first page, as the page skip counts it (0 and below count as 1).
int32_t FirstPage() { return qz_doc.doc_offset < 1 ? 1 : qz_doc.doc_offset; }

// After a page that did not end the file: doc_fp stands at the start of page `page`.
void NotePageStart(int32_t page) {
    std::vector<long>& starts = container_pages.page_start;
    if (starts.size() == size_t(page - 1)) starts.push_back(std::ftell(viewer_doc.doc_fp));
}

// True when the header lines between from and the current position of doc_fp are read the
// same way by the header test and by the page reader: whole lines of at most 160 characters,
// each with its line feed, with no form feed and no byte 0 (a blank run of compressed pages).
bool HeaderReadsAsPageLines(long from) {
    FILE* fp = viewer_doc.doc_fp;
    const long to = std::ftell(fp);
    if (to == from) return true;
    std::vector<char> bytes(size_t(to - from));
    std::fseek(fp, from, SEEK_SET);
    const bool read = std::fread(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    std::fseek(fp, to, SEEK_SET);
    if (!read || bytes.back() != '\n') return false;
    size_t line = 0;
    for (char c : bytes) {
        if (c == '\f' || c == '\0' || ++line > size_t(kLineChars)) return false;
        if (c == '\n') line = 0;
    }
    return true;
}

// Goes to the document's first page and past its header, as SeekDocumentStart does from the
// container's start, but skips only the pages after the nearest remembered page start and
// remembers the starts it passes.
void SeekRememberedDocumentStart(const std::string& container) {
    ContainerPages& cp = container_pages;
    cp.pages_aligned = false;
    if (cp.container != container) {
        cp.container = container;
        cp.page_start.assign(1, 0L);
    }
    const int32_t first = FirstPage();
    int32_t page = int32_t(std::min(cp.page_start.size(), size_t(first)));
    FILE* fp = viewer_doc.doc_fp;
    std::fseek(fp, cp.page_start[size_t(page - 1)], SEEK_SET);
    while (first > page && !std::feof(fp)) {
        ReadPage();
        if (service_state.abort_flag) return;
        ++page;
        if (!viewer_doc.end_of_doc) NotePageStart(page);
    }
    const long page_start = std::ftell(fp);
    // Only the header test is left to do: the document starts at the page reached.
    const int16_t offset = qz_doc.doc_offset;
    qz_doc.doc_offset = 1;
    SeekDocumentStart();
    qz_doc.doc_offset = offset;
    cp.pages_aligned = page == first && HeaderReadsAsPageLines(page_start);
}

// The question after Esc at the disk prompt: S skips the rest of the disk, D stops the
// search, any other key goes on with the next hit.
void AskAboutAbsentDisk() {
    SetMsgLine1("The Optical Disk was not in the drive.  Choose one of the following options:");
    SetMsgLine2("(D)iscontinue text search  (S)kip to next Disk  (C)ontinue search");
    int16_t key = MessageBox(service_state.msg_line1, service_state.msg_line2,
                             viewer_screen.attr_alert_frame, viewer_screen.attr_alert_text);
    char answer = Capital(char(key));
    qz_exchange.search_result = answer == 'S' ? 26 : answer == 'D' ? 27 : 0;
}

}  // namespace

std::string TextSearchPattern(const char* search_text) {
    std::string pattern(search_text);
    while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
    for (char& c : pattern) c = Capital(c);
    return pattern;
}

bool LineHasPattern(const char* line, std::string_view pattern) {
    if (pattern.empty()) return true;
    // The line is compared where it stands, without a capitalised copy: a place can start the
    // pattern only where its first character stands in either case.
    const char first = pattern[0];
    const char other = first >= 'A' && first <= 'Z' ? char(first - 'A' + 'a') : first;
    for (const char* p = line; *p != '\0'; ++p) {
        if (*p != first && *p != other) continue;
        size_t j = 1;
        while (j < pattern.size() && Capital(p[j]) == pattern[j]) ++j;
        if (j == pattern.size()) return true;
        // The line ends before the pattern could: no later place can hold it either.
        if (p[j] == '\0') return false;
    }
    return false;
}

void StartTextSearchPass() { container_pages = ContainerPages{}; }

void SearchPages() {
    const std::string pattern = TextSearchPattern(qz_exchange.search_text);
    int16_t& result = qz_exchange.search_result;
    const int32_t first = FirstPage();
    int32_t pages_read = 0;
    int16_t last_key = -1;
    for (;;) {
        int16_t count = ReadPage();
        // A refused page has closed doc_fp.
        if (service_state.abort_flag) break;
        ++pages_read;
        if (container_pages.pages_aligned && !viewer_doc.end_of_doc)
            NotePageStart(first + pages_read);
        const PageBuffer& page = viewer_doc.page_lines;
        for (int i = 0; i < count; ++i) {
            if (LineHasPattern(page.line[i], pattern)) result = 1;
            // The keyboard is looked at after every line, so Esc stops a long search at once.
            if (KeyWaiting()) last_key = ReadKey();
            if (result == 1 || last_key == kEsc) break;
        }
        if (KeyWaiting()) last_key = ReadKey();
        if (result == 1 || last_key == kEsc || pages_read >= qz_doc.doc_pages ||
            std::feof(viewer_doc.doc_fp))
            break;
    }
    if (last_key == kEsc) result = 27;
}

int SearchDocumentText(int) {
    QzDocGlobals& doc = qz_doc;
    TrimBlanks(doc.doc_path);
    std::strncat(doc.doc_path, ".ODT", sizeof doc.doc_path - 1 - std::strlen(doc.doc_path));
    // The container as the search names it, before the disk and the cache complete the path.
    const std::string container = std::string(doc.doc_label) + '|' + doc.doc_path + '|' +
                                  qz_app.pages_compressed;
    PrepareDiskAccess();
    if (service_state.abort_flag) {
        AskAboutAbsentDisk();
        return 0;
    }
    OpenODFile();
    if (!service_state.abort_flag) SeekRememberedDocumentStart(container);
    if (!service_state.abort_flag) SearchPages();
    CloseDocFile();
    return 0;
}
