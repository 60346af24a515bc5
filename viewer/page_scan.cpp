#include "viewer/page_scan.h"

#include <immintrin.h>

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
        const __m128i lf = _mm_set1_epi8('\n'), ff = _mm_set1_epi8('\f'),
                      zero = _mm_setzero_si128();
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

// What the scan of a common page needs to know of 64 bytes: where the line feeds, form feeds
// and zeros are (bit i for byte i) and, in the compressed form, a bound on the characters
// that the block's blank runs add beyond their two bytes: the sum of its count bytes (a count
// byte is the byte after a zero; the first byte is one when the block before ended in a zero).
struct BlockBits {
    uint64_t lf, ff, zero;
    uint32_t extra;
};

#define QZ_AVX512 __attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt,lzcnt")))
#define QZ_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt")))

template <bool Compressed>
struct Bits512 {
    // The count bytes' values of blocks, summed without a look at each block's own sum.
    struct Total {
        __m512i sums;
    };
    QZ_AVX512 static void Start(Total& t) { t.sums = _mm512_setzero_si512(); }
    QZ_AVX512 static size_t Value(const Total& t) {
        alignas(64) uint64_t lanes[8];
        _mm512_store_si512(lanes, t.sums);
        size_t sum = 0;
        for (uint64_t lane : lanes) sum += size_t(lane);
        return sum;
    }
    // Passes over the blocks from base on (base > 0) that hold no form feed and no bad byte,
    // counting their line ends, and returns the base of the first other block; carry is then
    // that block's. The masks stay in mask registers: only the line ends are counted.
    QZ_AVX512 static size_t Skim(const uint8_t* data, size_t base, size_t n, uint64_t& carry,
                                 Total& total, size_t& line_ends, size_t& start) {
        const size_t from = base;
        for (; base + 64 <= n && base < kMaxPageScanBytes; base += 64) {
            const __m512i v = _mm512_loadu_si512(data + base);
            const __mmask64 zero = _mm512_testn_epi8_mask(v, v);
            const __mmask64 lf = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
            const __mmask64 ff = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\f'));
            __mmask64 ends = lf, hit;
            __m512i prev;
            if constexpr (Compressed) {
                prev = _mm512_loadu_si512(data + base - 1);
                const __mmask64 count = _mm512_testn_epi8_mask(prev, prev);
                ends = _kandn_mask64(count, lf);
                hit = _kor_mask64(_kandn_mask64(count, ff), _kand_mask64(zero, count));
                if (!_kortestz_mask64_u8(hit, hit)) break;
                total.sums = _mm512_add_epi64(
                    total.sums,
                    _mm512_sad_epu8(_mm512_maskz_mov_epi8(count, v), _mm512_setzero_si512()));
            } else {
                hit = _kor_mask64(ff, zero);
                if (!_kortestz_mask64_u8(hit, hit)) break;
            }
            const uint64_t e = _cvtmask64_u64(ends);
            line_ends += size_t(__builtin_popcountll(e));
            start = e ? base + 64 - size_t(__builtin_clzll(e)) : start;
        }
        if (Compressed && base != from) carry = data[base - 1] == 0 ? 1 : 0;
        return base;
    }
    QZ_AVX512 static BlockBits Of(const uint8_t* p, bool first, uint64_t carry) {
        Total none;
        return Of(p, first, carry, none, false);
    }
    QZ_AVX512 static BlockBits Of(const uint8_t* p, bool, uint64_t carry, Total& total,
                                  bool add_to_total) {
        const __m512i v = _mm512_loadu_si512(p);
        BlockBits b;
        b.lf = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
        b.ff = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\f'));
        b.zero = _mm512_testn_epi8_mask(v, v);
        b.extra = 0;
        if constexpr (Compressed) {
            const __mmask64 counts = b.zero << 1 | carry;
            const __m512i sums =
                _mm512_sad_epu8(_mm512_maskz_mov_epi8(counts, v), _mm512_setzero_si512());
            if (add_to_total) {
                total.sums = _mm512_add_epi64(total.sums, sums);
            } else {
                b.extra = uint32_t(Value(Total{sums}));
            }
        }
        return b;
    }
};

template <bool Compressed>
struct Bits256 {
    QZ_AVX2 static uint64_t Mask(__m256i lo, __m256i hi) {
        return uint64_t(uint32_t(_mm256_movemask_epi8(lo))) |
               uint64_t(uint32_t(_mm256_movemask_epi8(hi))) << 32;
    }
    // The count bytes' values among 32 bytes, summed per 8 bytes: a bound on the characters
    // that their runs add (a count 255 stands for 32 blanks, a count 0 is left to the byte
    // rules).
    QZ_AVX2 static __m256i Extra(__m256i v, __m256i counts) {
        return _mm256_sad_epu8(_mm256_and_si256(counts, v), _mm256_setzero_si256());
    }
    // The extra characters of blocks summed without a look at each block's own sum.
    struct Total {
        __m256i sums;
    };
    QZ_AVX2 static void Start(Total& t) { t.sums = _mm256_setzero_si256(); }
    QZ_AVX2 static size_t Value(const Total& t) {
        __m128i v =
            _mm_add_epi64(_mm256_castsi256_si128(t.sums), _mm256_extracti128_si256(t.sums, 1));
        v = _mm_add_epi64(v, _mm_unpackhi_epi64(v, v));
        return size_t(_mm_cvtsi128_si64(v));
    }
    static size_t Skim(const uint8_t*, size_t base, size_t, uint64_t&, Total&, size_t&, size_t&) {
        return base;
    }
    QZ_AVX2 static BlockBits Of(const uint8_t* p, bool first, uint64_t carry) {
        Total none;
        return Of(p, first, carry, none, false);
    }
    QZ_AVX2 static BlockBits Of(const uint8_t* p, bool first, uint64_t, Total& total,
                                bool add_to_total) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i za = _mm256_cmpeq_epi8(a, zero), zb = _mm256_cmpeq_epi8(b, zero);
        BlockBits r;
        r.lf = Mask(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('\n')),
                    _mm256_cmpeq_epi8(b, _mm256_set1_epi8('\n')));
        r.ff = Mask(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('\f')),
                    _mm256_cmpeq_epi8(b, _mm256_set1_epi8('\f')));
        r.zero = Mask(za, zb);
        r.extra = 0;
        if constexpr (Compressed) {
            // Count bytes: the bytes after zeros (the page's first byte never is one).
            const __m256i ca =
                first ? _mm256_alignr_epi8(za, _mm256_permute2x128_si256(za, za, 0x08), 15)
                      : _mm256_cmpeq_epi8(
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1)), zero);
            const __m256i cb = _mm256_cmpeq_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 31)), zero);
            const __m256i s = _mm256_add_epi64(Extra(a, ca), Extra(b, cb));
            if (add_to_total) {
                total.sums = _mm256_add_epi64(total.sums, s);
            } else {
                __m128i t =
                    _mm_add_epi64(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
                t = _mm_add_epi64(t, _mm_unpackhi_epi64(t, t));
                r.extra = uint32_t(_mm_cvtsi128_si32(t));
            }
        }
        return r;
    }
};

// Characters of the compressed line data[s..e], e its line feed.
size_t CompressedLineChars(const uint8_t* data, size_t s, size_t e) {
    size_t chars = 0;
    for (size_t i = s; i <= e;) {
        if (data[i] != 0) {
            ++chars, ++i;
            continue;
        }
        const unsigned c = data[i + 1];
        chars += c == 0 ? 26 : c == 255 ? 32 : c;
        i += 2;
    }
    return chars;
}

// The line ends and form feeds of a block, and its bad bytes: in the plain form a NUL, in the
// compressed form a count 0 right after the 0 that opens a run (the block's count bytes follow
// from its zeros only up to there). A count byte is no line end or form feed.
template <bool Compressed>
inline void Classify(const BlockBits& b, uint64_t& carry, uint64_t& ends, uint64_t& ff,
                     uint64_t& bad) {
    ends = b.lf;
    ff = b.ff;
    if constexpr (Compressed) {
        const uint64_t count = b.zero << 1 | carry;
        carry = b.zero >> 63;
        bad = b.zero & count;
        ends &= ~count;
        ff &= ~count;
    } else {
        bad = b.zero;
    }
}

// The usual page, found with no look at its lines but the last: a form feed ends a line of at
// most 160 characters that ends in a line feed, no byte before it hides it or is a plain NUL
// or a count 0, and the page cannot hold 99 stored lines before that line: it has that many
// line ends at most, less one for every 160 characters that a longer line may need.
template <bool Compressed, class Bits>
inline bool ScanUsualPage(const uint8_t* data, size_t n, PageScanResult& r) {
    size_t line_ends = 0;
    size_t start = 0;    // start of the line after the last line end
    uint64_t carry = 0;  // the previous block's last byte opens a blank run
    typename Bits::Total extra;
    Bits::Start(extra);
    for (size_t base = 0; base + 64 <= n && base < kMaxPageScanBytes; base += 64) {
        if (base > 0) {
            base = Bits::Skim(data, base, n, carry, extra, line_ends, start);
            if (base + 64 > n || base >= kMaxPageScanBytes) break;
        }
        const BlockBits b = Bits::Of(data + base, base == 0, carry, extra, true);
        uint64_t ends, ff, bad;
        Classify<Compressed>(b, carry, ends, ff, bad);
        if ((ff | bad) == 0) {
            line_ends += size_t(__builtin_popcountll(ends));
            start = ends ? base + 64 - size_t(__builtin_clzll(ends)) : start;
            continue;
        }
        if (ff == 0 || (bad && __builtin_ctzll(bad) < __builtin_ctzll(ff))) return false;
        const unsigned k = unsigned(__builtin_ctzll(ff));
        const uint64_t before = ends & ((uint64_t(1) << k) - 1);
        line_ends += size_t(__builtin_popcountll(before));
        if (before) start = base + 64 - size_t(__builtin_clzll(before));
        size_t e = 0;  // the form feed's line end
        if constexpr (Compressed) {
            size_t chars = 0, i = start;
            for (;;) {
                if (i >= n || chars >= kLine) return false;  // full before its line feed
                if (data[i] != 0) {
                    ++chars;
                    if (data[i] == '\n') break;
                    ++i;
                    continue;
                }
                if (i + 1 >= n) return false;
                const unsigned c = data[i + 1];
                chars += c == 0 ? 26 : c == 255 ? 32 : c;
                i += 2;
            }
            e = i;
        } else {
            const size_t f = base + k;
            const size_t limit = std::min(n, start + kLine);
            const void* lf = f < limit ? std::memchr(data + f, '\n', limit - f) : nullptr;
            if (!lf) return false;
            e = size_t(static_cast<const uint8_t*>(lf) - data);
        }
        if (line_ends + 1 + (start + Bits::Value(extra)) / kLine > size_t(kMaxPageLines))
            return false;
        r.length = e + 1;
        r.end_of_doc = false;
        return true;
    }
    return false;
}

// The common page, found 64 bytes at a time: its lines end in line feeds, each is one stored
// line (no line longer than 160 characters), and the first line holding a form feed ends it
// before its 99th line. A plain line's characters are its bytes; a page with a byte 0 is left
// to the byte rules. A compressed line has at most its bytes plus the extra characters of the
// blocks it touches; only a line above 160 by that bound is counted exactly. Two zeros in a
// row (a count 0) leave the rest to the byte rules. False when the page is not of that kind or
// its end is not within the full blocks given.
template <bool Compressed, class Bits>
inline bool ScanCommonPage(const uint8_t* data, size_t n, PageScanResult& r) {
    // The longest line that can still be one stored line, in bytes.
    constexpr size_t kMaxLineBytes = Compressed ? 2 * kLine : kLine;
    size_t s = 0;          // start of the current line
    int lines = 0;         // lines of the page ended so far
    bool line_ff = false;  // the current line holds a form feed before this block
    uint64_t carry = 0;    // the previous block's last byte opens a blank run
    size_t extra = 0;      // extra characters of the blocks before this one that the line touches
    for (size_t base = 0; base + 64 <= n; base += 64) {
        const BlockBits b = Bits::Of(data + base, base == 0, carry);
        uint64_t ends, ff, bad;
        Classify<Compressed>(b, carry, ends, ff, bad);
        const size_t next = base + 64;
        if ((ff | bad | uint64_t(line_ff)) == 0) {
            // A block without form feeds: its lines are counted, the first one checked by its
            // bound and the others by the block's (each has fewer than 64 bytes). With no line
            // end in the block, the line so far must fit.
            const size_t first = base + size_t(ends ? __builtin_ctzll(ends) : 64);
            const int m = __builtin_popcountll(ends);
            bool fits;
            if constexpr (Compressed) {
                fits = ends ? first - s + 1 + extra + b.extra <= kLine &&
                                  (m == 1 || b.extra <= kLine - 64)
                            : next - s <= kMaxLineBytes;
            } else {
                fits = first - s + 1 <= kLine;  // with no line end: fewer than 160 bytes so far
            }
            if (fits) {
                lines += m;
                if (lines >= kMaxPageLines) return false;  // its 100th stored line is refused
                const size_t last_end = next - size_t(ends ? __builtin_clzll(ends) : 64);
                if constexpr (Compressed)
                    extra = ends ? (last_end < next ? b.extra : 0) : extra + b.extra;
                s = ends ? last_end : s;
                continue;
            }
        }
        if (bad) ends &= (bad - 1) & ~bad;  // line ends before the first bad byte
        while (ends) {
            const unsigned k = unsigned(__builtin_ctzll(ends));
            const size_t e = base + k;
            const size_t lo = s > base ? s - base : 0;
            const bool has_ff = line_ff || (ff & (ends ^ (ends - 1)) >> lo << lo) != 0;
            if constexpr (Compressed) {
                if (e - s + 1 + extra + b.extra > kLine && CompressedLineChars(data, s, e) > kLine)
                    return false;
            } else {
                if (e - s + 1 > kLine) return false;
            }
            if (has_ff) {
                r.length = e + 1;
                r.end_of_doc = false;
                return true;
            }
            if (++lines == kMaxPageLines) return false;  // its 100th stored line is refused
            s = e + 1;
            line_ff = false;
            extra = 0;
            ends &= ends - 1;
        }
        if (bad) return false;
        if (s < next) {
            line_ff = line_ff || (ff >> (s > base ? s - base : 0)) != 0;
            extra += b.extra;
        }
        if (next - s > kMaxLineBytes) return false;
    }
    return false;
}

template <bool Compressed>
QZ_AVX512 __attribute__((flatten)) bool ScanCommonPage512(const uint8_t* data, size_t n,
                                                          PageScanResult& r) {
    return ScanUsualPage<Compressed, Bits512<Compressed>>(data, n, r) ||
           ScanCommonPage<Compressed, Bits512<Compressed>>(data, n, r);
}

template <bool Compressed>
QZ_AVX2 __attribute__((flatten)) bool ScanCommonPage256(const uint8_t* data, size_t n,
                                                        PageScanResult& r) {
    return ScanUsualPage<Compressed, Bits256<Compressed>>(data, n, r) ||
           ScanCommonPage<Compressed, Bits256<Compressed>>(data, n, r);
}

// The scan of common pages by one way, or none (the byte rules alone).
using CommonPageScan = bool (*)(const uint8_t*, size_t, PageScanResult&);
struct CommonPageScans {
    CommonPageScan plain = nullptr, compressed = nullptr;
};

bool Runs(PageScanPath path) {
    static const bool bits = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("lzcnt") &&
                             __builtin_cpu_supports("popcnt");
    switch (path) {
    case PageScanPath::avx512: return bits && __builtin_cpu_supports("avx512bw");
    case PageScanPath::avx2: return bits && __builtin_cpu_supports("avx2");
    case PageScanPath::byte_rules: return true;
    }
    return false;
}

CommonPageScans ScansOf(PageScanPath path) {
    switch (path) {
    case PageScanPath::avx512: return {ScanCommonPage512<false>, ScanCommonPage512<true>};
    case PageScanPath::avx2: return {ScanCommonPage256<false>, ScanCommonPage256<true>};
    case PageScanPath::byte_rules: break;
    }
    return {};
}

// The fastest way this processor can run.
const CommonPageScans& Scans() {
    static const CommonPageScans scans = [] {
        for (PageScanPath p : {PageScanPath::avx512, PageScanPath::avx2})
            if (Runs(p)) return ScansOf(p);
        return CommonPageScans{};
    }();
    return scans;
}

// Every page by the byte rules of ReadPage, one stored line after another.
PageScanResult ScanByByteRules(const uint8_t* data, size_t n, bool at_end, bool compressed) {
    PageScanResult r;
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
            if (count == 0)
                count = 26;
            else if (count == 255)
                count = 32;
            len += std::min(count, kLine - len);
        }
        // A plain read of less than 160 bytes without a line feed met the end of the file.
        if (!compressed && len < kLine && pos == n && (pos == 0 || data[pos - 1] != '\n'))
            met_end = true;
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

}  // namespace

namespace {

PageScanResult ScanWith(const CommonPageScans& scans, const uint8_t* data, size_t n, bool at_end,
                        bool compressed) {
    PageScanResult r;
    const CommonPageScan common = compressed ? scans.compressed : scans.plain;
    if (common && common(data, n, r)) return r;
    return ScanByByteRules(data, n, at_end, compressed);
}

}  // namespace

PageScanResult ScanPage(const uint8_t* data, size_t n, bool at_end, bool compressed) {
    return ScanWith(Scans(), data, n, at_end, compressed);
}

bool PageScanPathRuns(PageScanPath path) { return Runs(path); }

PageScanResult ScanPageBy(PageScanPath path, const uint8_t* data, size_t n, bool at_end,
                          bool compressed) {
    return ScanWith(Runs(path) ? ScansOf(path) : CommonPageScans{}, data, n, at_end, compressed);
}
