// The text search in one hit document, with the page starts of the container searched last
// remembered across the calls of one search over the hits, and the container itself kept
// open for the run of hits that share it.
//
// The pages are compared in blocks: where the page reader's stored lines are found from the
// bytes alone (page_scan.h) and the bytes of a page do not hold the search text anywhere, no
// line of the page can hold it, and the page is passed over without its lines being copied.
// A page whose bytes may hold the text, and every page the scan leaves to the page reader,
// is read and compared line by line as before, so the answer is the line comparison's.
#include "viewer/hit_text_search.h"

#include <emmintrin.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "screen/disk_error.h"
#include "screen/message_box.h"
#include "screen/read_key.h"
#include "viewer/container_reader.h"
#include "viewer/disk_location.h"
#include "viewer/local_cache.h"
#include "viewer/page_bytes.h"
#include "viewer/page_scan.h"
#include "viewer/screen_setup.h"
#include "viewer/search_container.h"
#include "viewer/viewer_state.h"

HitSearchState hit_search;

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
    // Stored lines of the document's header (the header line and the line after it) that
    // the skip reads as the first lines of the document's first page: that page is refused
    // by the skip when the two and the page's own lines reach 100.
    int header_lines = 0;
};
ContainerPages container_pages;

// The document's first page, as the page skip counts it (0 and below count as 1).
int32_t FirstPage() { return qz_doc.doc_offset < 1 ? 1 : qz_doc.doc_offset; }

// After a page that did not end the file: `position` is the start of page `page`.
void NotePageStart(int32_t page, long position) {
    std::vector<long>& starts = container_pages.page_start;
    if (starts.size() == size_t(page - 1)) starts.push_back(position);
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
    int lines = 0;
    for (char c : bytes) {
        if (c == '\f' || c == '\0' || ++line > size_t(kLineChars)) return false;
        if (c == '\n') line = 0, ++lines;
    }
    container_pages.header_lines = lines;
    return true;
}

// Goes to the document's first page and past its header, as SeekDocumentStart does from the
// container's start, but skips only the pages after the nearest remembered page start and
// remembers the starts it passes.
void SeekRememberedDocumentStart(const std::string& container) {
    ContainerPages& cp = container_pages;
    cp.pages_aligned = false;
    cp.header_lines = 0;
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
        if (!viewer_doc.end_of_doc) NotePageStart(page, std::ftell(fp));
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

// The bytes of the pages of the open document, read from doc_fp in growing pieces: the
// first is small, as a document often ends within a few pages; a page that needs more
// doubles it. The document's pages are passed over where they stand in the buffer.
PageBytes page_bytes(4096, 64 * 1024, false);

// The part of the pattern that a page's bytes must hold when one of its lines holds the
// pattern: the whole pattern in the plain form; in the compressed form, where blanks may
// come from blank runs, its longest piece without blanks. Empty when no part will do.
std::string BytesPiece(const std::string& pattern, bool compressed) {
    if (!compressed) return pattern;
    std::string best;
    size_t i = 0;
    while (i < pattern.size()) {
        size_t j = pattern.find(' ', i);
        if (j == std::string::npos) j = pattern.size();
        if (j - i > best.size()) best = pattern.substr(i, j - i);
        i = j + 1;
    }
    return best;
}

bool PieceAt(const uint8_t* p, const std::string& piece) {
    for (size_t k = 0; k < piece.size(); ++k)
        if (Capital(char(p[k])) != piece[k]) return false;
    return true;
}

// True when bytes[0..n) hold piece (capitals), their letters a to z taken as capitals. Each
// 16 places are tested at once for the piece's first and last character in either case.
bool BytesHold(const uint8_t* bytes, size_t n, const std::string& piece) {
    const size_t m = piece.size();
    if (m > n) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const __m128i f1 = _mm_set1_epi8(piece[0]), f2 = _mm_set1_epi8(lower(piece[0]));
    const __m128i l1 = _mm_set1_epi8(piece[m - 1]), l2 = _mm_set1_epi8(lower(piece[m - 1]));
    size_t i = 0;
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + m - 1));
        const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(a, f1), _mm_cmpeq_epi8(a, f2));
        const __m128i last = _mm_or_si128(_mm_cmpeq_epi8(b, l1), _mm_cmpeq_epi8(b, l2));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(first, last)));
        while (mask) {
            const size_t at = i + size_t(__builtin_ctz(mask));
            if (PieceAt(bytes + at, piece)) return true;
            mask &= mask - 1;
        }
    }
    for (; i + m <= n; ++i)
        if (PieceAt(bytes + i, piece)) return true;
    return false;
}

// A bound on the stored lines of a page of n bytes: each one not ended by its line feed is
// full (160 characters), and a blank run adds at most 254 characters for its two bytes.
size_t StoredLinesBound(const uint8_t* bytes, size_t n, bool compressed) {
    size_t ends = 0, runs = 0;
    for (size_t i = 0; i < n; ++i) {
        ends += bytes[i] == '\n';
        runs += bytes[i] == 0;
    }
    return ends + 1 + (n + (compressed ? runs * 254 : 0)) / size_t(kLineChars);
}

// Compares the lines of the page in page_lines with the pattern, looking at the keyboard
// after every line so that Esc stops a long search at once.
void CompareLines(int16_t count, const std::string& pattern, int16_t& last_key) {
    const PageBuffer& page = viewer_doc.page_lines;
    int16_t& result = qz_exchange.search_result;
    for (int i = 0; i < count; ++i) {
        if (LineHasPattern(page.line[i], pattern)) result = 1;
        if (KeyWaiting()) last_key = ReadKey();
        if (result == 1 || last_key == kEsc) break;
    }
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

void StartTextSearchPass() {
    container_pages = ContainerPages{};
    CloseKeptContainer();
}

void SearchPages() {
    const std::string pattern = TextSearchPattern(qz_exchange.search_text);
    const bool compressed = CompressedPages();
    const std::string piece = BytesPiece(pattern, compressed);
    const bool blocks = hit_search.block_search && !piece.empty();
    ContainerPages& cp = container_pages;
    int16_t& result = qz_exchange.search_result;
    const int32_t first = FirstPage();
    FILE* fp = viewer_doc.doc_fp;
    PageBytes& bytes = page_bytes;
    if (blocks) bytes.Restart(std::ftell(fp));
    int32_t pages_read = 0;
    int16_t last_key = -1;
    for (;;) {
        // The skip from the container's start reads the header lines as the first lines of
        // the document's first page.
        const bool header_page = pages_read == 0 && cp.pages_aligned && cp.header_lines > 0;
        bool by_lines = !blocks;
        PageScanResult page;
        if (blocks) {
            page = bytes.Next(fp, compressed);
            if (bytes.failed) {
                ReportReadError(bytes.failed);
                break;
            }
            const uint8_t* at = bytes.Page();
            by_lines = !page.found || BytesHold(at, page.length, piece) ||
                       (header_page &&
                        StoredLinesBound(at, page.length, compressed) + size_t(cp.header_lines) >=
                            size_t(kPageBufferLines));
        }
        long next_page;
        bool end;
        if (by_lines) {
            if (blocks) std::fseek(fp, bytes.Position(), SEEK_SET);
            const int16_t count = ReadPage();
            // A refused page, or one that could not be read, has closed doc_fp.
            if (service_state.abort_flag) break;
            if (header_page && count + cp.header_lines >= kPageBufferLines)
                cp.pages_aligned = false;
            CompareLines(count, pattern, last_key);
            end = viewer_doc.end_of_doc != 0;
            next_page = std::ftell(fp);
            if (blocks) bytes.Restart(next_page);
        } else {
            bytes.off += page.length;
            end = page.end_of_doc;
            viewer_doc.end_of_doc = end ? 1 : 0;
            next_page = bytes.Position();
            // None of the page's lines holds the text. The keys the line loop would have
            // taken meanwhile are taken here: Esc ends the page, and the look after the page
            // may still take a key after it.
            while (KeyWaiting()) {
                last_key = ReadKey();
                if (last_key == kEsc) {
                    if (KeyWaiting()) last_key = ReadKey();
                    break;
                }
            }
        }
        ++pages_read;
        if (cp.pages_aligned && !end) NotePageStart(first + pages_read, next_page);
        // A page passed over has just looked at the keyboard.
        if (by_lines && KeyWaiting()) last_key = ReadKey();
        if (result == 1 || last_key == kEsc || pages_read >= qz_doc.doc_pages || end) break;
    }
    if (last_key == kEsc) result = 27;
}

namespace {

// OpenODFile for a document of the container kept open: the multi-user check still runs,
// and the stream and completed path of the container are taken again. False when the
// container must be opened afresh.
bool ReopenKeptContainer() {
    SearchContainer& k = search_container;
    if (IsMultiUser() != k.multi_user) return false;
    std::memcpy(qz_doc.doc_path, k.doc_path.c_str(),
                std::min(k.doc_path.size() + 1, sizeof qz_doc.doc_path));
    qz_doc.doc_path[sizeof qz_doc.doc_path - 1] = '\0';
    viewer_doc.doc_fp = k.fp;
    return true;
}

void KeepContainer(const std::string& name) {
    SearchContainer& k = search_container;
    k.name = name;
    k.doc_path = qz_doc.doc_path;
    k.fp = viewer_doc.doc_fp;
    k.multi_user = local_cache.opened_multi_user;
}

// The end of one document's search: the container's stream stays open for the next hit of
// the same container, unless the page reader has closed it.
void LeaveContainer() {
    if (!viewer_doc.doc_fp) {
        ForgetKeptContainer();
        return;
    }
    if (viewer_doc.doc_fp != search_container.fp) {
        CloseDocFile();
        return;
    }
    viewer_doc.doc_fp = nullptr;
}

}  // namespace

int SearchDocumentText(int) {
    QzDocGlobals& doc = qz_doc;
    TrimBlanks(doc.doc_path);
    std::strncat(doc.doc_path, ".ODT", sizeof doc.doc_path - 1 - std::strlen(doc.doc_path));
    // The container as the search names it, before the disk and the cache complete the path.
    const std::string container = std::string(doc.doc_label) + '|' + doc.doc_path + '|' +
                                  qz_app.pages_compressed + '|' + doc.jukebox_drive;
    // The short open sequence; the disk of a container kept open was found for an earlier
    // hit of the same container.
    const bool kept = KeptContainerIs(container);
    if (!kept) CloseKeptContainer();
    SetAbortFlag(0);
    SetAlertColours();
    InstallDiskErrorHandler();
    SetUpScreen();
    if (!kept) CheckOpticalDisk();
    if (service_state.abort_flag) {
        AskAboutAbsentDisk();
        return 0;
    }
    if (!kept || !ReopenKeptContainer()) {
        CloseKeptContainer();
        OpenODFile();
        if (!service_state.abort_flag) KeepContainer(container);
    }
    if (!service_state.abort_flag) SeekRememberedDocumentStart(container);
    if (!service_state.abort_flag) SearchPages();
    LeaveContainer();
    return 0;
}
