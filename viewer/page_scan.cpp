#include "viewer/page_scan.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "viewer/viewer_state.h"

namespace {

// Finds the bytes that can change a stored line (line feed, form feed, 0) from a position
// on, 64 bytes at a time: the other bytes are only counted.
class SpecialBytes {
public:
    SpecialBytes(const uint8_t* data, size_t n) : data_(data), n_(n) {}

    // Position of the first special byte at or after pos, or n.
    size_t Next(size_t pos) {
        size_t block = pos / 64;
        if (block != block_) Load(block);
        uint64_t m = mask_ & (~uint64_t(0) << (pos % 64));
        while (m == 0) {
            if ((block + 1) * 64 >= n_) return n_;
            Load(++block);
            m = mask_;
        }
        return std::min(block * 64 + size_t(__builtin_ctzll(m)), n_);
    }

private:
    void Load(size_t block) {
        block_ = block;
        const uint8_t* p = data_ + block * 64;
        size_t have = std::min<size_t>(64, n_ - block * 64);
        if (have < 64) {
            mask_ = 0;
            for (size_t i = 0; i < have; ++i)
                if (p[i] == '\n' || p[i] == '\f' || p[i] == 0) mask_ |= uint64_t(1) << i;
            return;
        }
        const __m128i lf = _mm_set1_epi8('\n'), ff = _mm_set1_epi8('\f'), zero = _mm_setzero_si128();
        uint64_t m = 0;
        for (int q = 0; q < 4; ++q) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
            __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, ff)),
                                       _mm_cmpeq_epi8(v, zero));
            m |= uint64_t(uint32_t(_mm_movemask_epi8(hit))) << (16 * q);
        }
        mask_ = m;
    }

    const uint8_t* data_;
    size_t n_;
    size_t block_ = ~size_t(0);
    uint64_t mask_ = 0;
};

constexpr size_t kLine = size_t(kLineChars);

// The common plain page: lines of at most 160 bytes, no byte 0, ended by a line that holds
// a form feed. Its end is the end of that line, found without looking at each line's text.
// False when the page is not of that kind.
bool CommonPlainPage(const uint8_t* data, size_t n, PageScanResult& r) {
    const void* ff = std::memchr(data, '\f', std::min(n, kMaxPageScanBytes));
    if (!ff) return false;
    const size_t f = size_t(static_cast<const uint8_t*>(ff) - data);
    const uint8_t* lf = static_cast<const uint8_t*>(std::memchr(data + f, '\n', std::min(n - f, kLine)));
    if (!lf) return false;
    const size_t end = size_t(lf - data) + 1;
    if (std::memchr(data, 0, end)) return false;
    size_t start = 0;
    for (int lines = 1; lines <= kMaxPageLines; ++lines) {
        const uint8_t* e = static_cast<const uint8_t*>(std::memchr(data + start, '\n', end - start));
        size_t next = size_t(e - data) + 1;
        if (next - start > kLine) return false;
        if (next == end) {
            r.length = end;
            r.end_of_doc = false;
            return true;
        }
        start = next;
    }
    return false;
}

}  // namespace

PageScanResult ScanPage(const uint8_t* data, size_t n, bool at_end, bool compressed) {
    PageScanResult r;
    if (!compressed && CommonPlainPage(data, n, r)) return r;
    SpecialBytes special(data, n);
    size_t pos = 0;
    for (int lines = 1; lines <= kMaxPageLines; ++lines) {
        // One stored line: len counts its characters (in the plain form also its bytes).
        size_t len = 0;
        bool form_feed = false, text_ended = false, met_end = false;
        while (len < kLine) {
            size_t k = special.Next(pos);
            if (len + (k - pos) >= kLine) {  // the line fills up before the next special byte
                pos += kLine - len;
                len = kLine;
                break;
            }
            len += k - pos;
            pos = k;
            if (pos == n) {
                met_end = true;
                break;
            }
            uint8_t c = data[pos++];
            if (c == '\n') {
                ++len;
                break;
            }
            if (c == '\f') {
                ++len;
                if (!text_ended) form_feed = true;
                continue;
            }
            if (!compressed) {  // a 0 ends the text of a plain line; the bytes go on
                ++len;
                text_ended = true;
                continue;
            }
            if (pos == n) {  // a blank run whose count is missing
                met_end = true;
                break;
            }
            size_t count = data[pos++];
            if (count == 0) count = 26;
            else if (count == 255) count = 32;
            len += std::min(count, kLine - len);
        }
        // A plain read of less than 160 bytes without a line feed met the end of the file.
        if (!compressed && len < kLine && pos == n && (pos == 0 || data[pos - 1] != '\n')) met_end = true;
        if (met_end && !at_end) {
            r.found = false;  // the bytes given end before the page does
            return r;
        }
        if (met_end || form_feed) {
            r.length = pos;
            r.end_of_doc = met_end;
            return r;
        }
    }
    r.found = false;  // the 100th stored line: ReadPage refuses the page
    return r;
}
