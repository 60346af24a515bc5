// CHAR(n) operations on the blank-padded char[n + 1] layout, and fgl_char<n>, a wrapper
// that gives a CHAR variable the 4GL operations as members.
//
// Positions count from 1, as in the language. A substring [i,j] always has j - i + 1
// characters (blanks past the value's end); out-of-range subscripts read as blanks and are
// ignored when assigned, rather than touching memory outside the variable.
#pragma once

#include <cstring>

#include "fgl/fgl_value.h"

// LET target = value for a CHAR(width) held in buf[width + 1]: copies at most width
// characters and pads with blanks; an empty value makes the target NULL (empty).
void fgl_char_assign(char* buf, std::size_t width, std::string_view value);
// The value without trailing blanks (CLIPPED). Reads up to the first NUL.
std::string_view fgl_clipped(const char* text);
// LENGTH: the count of characters without trailing blanks; 0 for NULL and for all blanks.
int builtin_length(std::string_view text);
// UPSHIFT: letters a-z raised, everything else unchanged.
fgl_text builtin_upshift(std::string_view text);
// x[i,j] of a CHAR(width) value.
fgl_text fgl_substr(const char* text, std::size_t width, int i, int j);
// x[i,j] := value: the positions i..j get the value cut or blank-padded to j - i + 1. A NULL
// target first becomes all blanks, as the run-time fills a variable before a substring store.
void fgl_substr_assign(char* buf, std::size_t width, int i, int j, std::string_view value);

template <std::size_t N>
struct fgl_char {
    char text[N + 1] = {};  // all NUL: a new variable is NULL

    static constexpr std::size_t width = N;

    fgl_char() = default;
    fgl_char(std::string_view v) { fgl_char_assign(text, N, v); }
    fgl_char(const char* v) { fgl_char_assign(text, N, v ? v : ""); }
    fgl_char& operator=(std::string_view v) {
        fgl_char_assign(text, N, v);
        return *this;
    }
    fgl_char& operator=(const char* v) { return *this = std::string_view(v ? v : ""); }
    fgl_char& operator=(const fgl_text& v) { return *this = std::string_view(v.s); }
    template <std::size_t M>
    fgl_char& operator=(const fgl_char<M>& v) {
        return *this = std::string_view(v.text);
    }

    operator fgl_text() const { return fgl_text(std::string_view(text)); }

    const char* c_str() const { return text; }
    char* data() { return text; }
    bool is_null() const { return text[0] == '\0'; }
    void set_null() { std::memset(text, 0, sizeof text); }
    fgl_text clipped() const { return fgl_text(fgl_clipped(text)); }
    int length() const { return builtin_length(text); }
    fgl_text sub(int i, int j) const { return fgl_substr(text, N, i, j); }
    fgl_text sub(int i) const { return fgl_substr(text, N, i, i); }
    void set_sub(int i, int j, std::string_view v) { fgl_substr_assign(text, N, i, j, v); }
    void set_sub(int i, std::string_view v) { fgl_substr_assign(text, N, i, i, v); }
};
