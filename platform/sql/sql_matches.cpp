#include "sql/sql_matches.h"

namespace {

size_t TrimmedLength(const char* s, size_t n) {
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// The pattern loses trailing blanks too, except a blank that an escape makes literal
// (then only the blanks after it go).
size_t TrimmedPatternLength(const char* p, size_t n, char escape) {
    size_t t = TrimmedLength(p, n);
    if (t < n) {
        size_t escapes = 0;
        while (escapes < t && p[t - 1 - escapes] == escape) ++escapes;
        if (escapes % 2 == 1) ++t;
    }
    return t;
}

// Matches one pattern element at p[*pi] against character c and advances *pi past the
// element. Returns false when the element does not accept c.
bool MatchOne(const char* p, size_t pn, size_t* pi, unsigned char c, char escape) {
    size_t i = *pi;
    if (p[i] == escape && i + 1 < pn) {
        *pi = i + 2;
        return static_cast<unsigned char>(p[i + 1]) == c;
    }
    if (p[i] == '?') {
        *pi = i + 1;
        return true;
    }
    if (p[i] == '[') {
        size_t j = i + 1;
        bool negate = j < pn && p[j] == '^';
        if (negate) ++j;
        bool found = false;
        bool closed = false;
        bool first = true;
        while (j < pn) {
            if (p[j] == ']' && !first) {
                closed = true;
                break;
            }
            first = false;
            unsigned char lo = static_cast<unsigned char>(p[j]);
            if (p[j] == escape && j + 1 < pn) lo = static_cast<unsigned char>(p[++j]);
            unsigned char hi = lo;
            if (j + 2 < pn && p[j + 1] == '-' && p[j + 2] != ']') {
                hi = static_cast<unsigned char>(p[j + 2]);
                j += 2;
            }
            if (c >= lo && c <= hi) found = true;
            ++j;
        }
        if (closed) {
            *pi = j + 1;
            return found != negate;
        }
        // An unclosed "[" is an ordinary character.
    }
    *pi = i + 1;
    return static_cast<unsigned char>(p[i]) == c;
}

}  // namespace

bool sql_matches(const char* value, size_t value_len, const char* pattern, size_t pattern_len,
                 char escape) {
    size_t vn = TrimmedLength(value, value_len);
    size_t pn = TrimmedPatternLength(pattern, pattern_len, escape);
    size_t vi = 0, pi = 0;
    // Backtracking point of the last "*": where the pattern resumes and the value position
    // it was tried from. One point suffices: a later "*" supersedes the earlier one.
    size_t star_p = static_cast<size_t>(-1), star_v = 0;
    while (vi < vn) {
        if (pi < pn && pattern[pi] == '*') {
            star_p = ++pi;
            star_v = vi;
            continue;
        }
        size_t next = pi;
        if (pi < pn &&
            MatchOne(pattern, pn, &next, static_cast<unsigned char>(value[vi]), escape)) {
            pi = next;
            ++vi;
            continue;
        }
        if (star_p == static_cast<size_t>(-1)) return false;
        pi = star_p;
        vi = ++star_v;
    }
    while (pi < pn && pattern[pi] == '*') ++pi;
    return pi == pn;
}
