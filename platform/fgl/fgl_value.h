// The 4GL value types as the system's code holds them.
//
//   SMALLINT  int16_t, NULL = fgl_null_smallint (its smallest value)
//   INTEGER   int32_t, NULL = fgl_null_integer
//   DATE      fgl_date: an int32_t day number, day 1 = 1900-01-01, NULL = fgl_null_integer
//   DECIMAL   fgl_decimal (fgl_decimal.h): exact, up to 32 digits
//   CHAR(n)   a char[n + 1]: n characters blank-padded and a NUL, so hand-written C code can
//             trim and append in place. NULL is the empty CHAR (first byte NUL); a CHAR of
//             blanks only is a value, never NULL. fgl_char<n> wraps such an array.
//
// Comparisons follow the run-time: a comparison with a NULL operand is false in a condition
// (so `a != b` is false too when either side is NULL; never negate a comparison with `!` where
// NULL can occur); CHAR comparison ignores trailing blanks and is case-sensitive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int16_t fgl_null_smallint = INT16_MIN;
constexpr int32_t fgl_null_integer = INT32_MIN;

// A DATE. Kept distinct from INTEGER so that a concatenating LET shows it as a date.
struct fgl_date {
    int32_t day = fgl_null_integer;
    bool is_null() const { return day == fgl_null_integer; }
    friend bool operator==(fgl_date a, fgl_date b) {
        return !a.is_null() && !b.is_null() && a.day == b.day;
    }
    friend bool operator!=(fgl_date a, fgl_date b) {
        return !a.is_null() && !b.is_null() && a.day != b.day;
    }
    friend bool operator<(fgl_date a, fgl_date b) {
        return !a.is_null() && !b.is_null() && a.day < b.day;
    }
    friend bool operator>(fgl_date a, fgl_date b) {
        return !a.is_null() && !b.is_null() && a.day > b.day;
    }
    friend bool operator<=(fgl_date a, fgl_date b) {
        return !a.is_null() && !b.is_null() && a.day <= b.day;
    }
    friend bool operator>=(fgl_date a, fgl_date b) {
        return !a.is_null() && !b.is_null() && a.day >= b.day;
    }
};

inline bool fgl_is_null(int16_t v) { return v == fgl_null_smallint; }
inline bool fgl_is_null(int32_t v) { return v == fgl_null_integer; }
inline bool fgl_is_null(long v) { return v == fgl_null_integer; }
inline bool fgl_is_null(fgl_date v) { return v.is_null(); }
inline bool fgl_is_null(const char* text) { return text == nullptr || text[0] == '\0'; }

// Numeric comparisons with the NULL rule (a plain `==` on int16_t would call NULL = NULL
// true). Each operand is tested for NULL by its own type: a SMALLINT's NULL is -32768, an
// INTEGER's INT32_MIN. fgl_eq(cur_app_seq, 1), fgl_ne(hit, hit_count), ...
template <class A, class B>
bool fgl_either_null(A a, B b) {
    return fgl_is_null(a) || fgl_is_null(b);
}
template <class A, class B>
bool fgl_eq(A a, B b) {
    return !fgl_either_null(a, b) && a == b;
}
template <class A, class B>
bool fgl_ne(A a, B b) {
    return !fgl_either_null(a, b) && a != b;
}
template <class A, class B>
bool fgl_lt(A a, B b) {
    return !fgl_either_null(a, b) && a < b;
}
template <class A, class B>
bool fgl_gt(A a, B b) {
    return !fgl_either_null(a, b) && a > b;
}
template <class A, class B>
bool fgl_le(A a, B b) {
    return !fgl_either_null(a, b) && a <= b;
}
template <class A, class B>
bool fgl_ge(A a, B b) {
    return !fgl_either_null(a, b) && a >= b;
}

// Text handed in from a CHAR buffer may carry the buffer's NUL; the value ends there.
inline std::string_view fgl_until_nul(std::string_view text) {
    if (auto p = text.find('\0'); p != std::string_view::npos) text = text.substr(0, p);
    return text;
}
// The text without its trailing blanks, as CHAR comparison and CLIPPED see it.
inline std::string_view fgl_without_trailing_blanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A character value of any length as the run-time's expressions produce it (CLIPPED, a
// substring, UPSHIFT, ARG_VAL, USING). Empty means NULL. Its comparisons follow the rules
// above; a CHAR array, a fgl_char or a string literal converts to it.
struct fgl_text {
    std::string s;

    fgl_text() = default;
    fgl_text(const char* text) : s(text ? text : "") {}
    fgl_text(std::string_view text) : s(text) {}
    fgl_text(std::string text) : s(std::move(text)) {}

    bool is_null() const { return s.empty(); }
    const char* c_str() const { return s.c_str(); }
    std::size_t size() const { return s.size(); }
};

// <0, 0, >0 as strcmp after trailing blanks are dropped; `null` is set when either is NULL.
int fgl_text_compare(std::string_view a, std::string_view b, bool* null);

bool operator==(const fgl_text& a, const fgl_text& b);
bool operator!=(const fgl_text& a, const fgl_text& b);
bool operator<(const fgl_text& a, const fgl_text& b);
bool operator>(const fgl_text& a, const fgl_text& b);
bool operator<=(const fgl_text& a, const fgl_text& b);
bool operator>=(const fgl_text& a, const fgl_text& b);
