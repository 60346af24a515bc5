// Finding where pages end without storing their lines: the page index is built from the
// page ends alone, so the loading need not copy every line of a long document as ReadPage
// does. The rules are ReadPage's to the byte (stored lines of at most 160 characters, the
// form feed anywhere in a stored line, the plain form's NUL that ends a line's text, the
// compressed form's blank runs whose count byte is never a line end). The common page (lines
// that end in line feeds and fit in one stored line each) is found 64 bytes at a time where
// the processor has the vector instructions for it; every other page byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

struct PageScanResult {
    size_t length = 0;        // bytes of the page
    bool end_of_doc = false;  // the page ends at the end of the file
    bool found = true;        // false: the page needs ReadPage (it reaches a 100th stored
                              // line, or runs past the bytes given)
};

// Scans the page that starts at data[0]. The n bytes given hold the whole page, or reach
// the end of the file (at_end). A page takes at most kMaxPageScanBytes bytes.
PageScanResult ScanPage(const uint8_t* data, size_t n, bool at_end, bool compressed);

// The ways of scanning that ScanPage chooses from, fastest first. ScanPage takes the first
// that the processor can run; the byte rules run everywhere. Each way must end every page
// where the others do, so the tests run each one this processor has, not only its choice.
enum class PageScanPath : uint8_t { avx512, avx2, byte_rules };
bool PageScanPathRuns(PageScanPath path);
// ScanPage by the given way (by the byte rules when that way does not run here).
PageScanResult ScanPageBy(PageScanPath path, const uint8_t* data, size_t n, bool at_end,
                          bool compressed);

constexpr size_t kMaxPageScanBytes = 100 * 2 * 160;
