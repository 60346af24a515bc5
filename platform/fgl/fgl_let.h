// Display widths and the concatenating LET.
//
// In `LET target = a, b, c` the run-time writes each value at its display width: a CHAR(n)
// in n characters (a char array of n + 1 is CHAR(n), blank-padded past its NUL; a string
// literal its own length), a SMALLINT in 6 and an INTEGER in 11 right-aligned, a DATE in 8
// with a two-digit-year DBDATE and in 10 otherwise, a DECIMAL(p,s) in p + 2 right-aligned
// with s decimals; a fgl_text (CLIPPED, substring, USING, UPSHIFT) at its own length. NULL
// shows as blanks of the width. A result longer than the target stops the program with
// fatal error -4401; a shorter one is blank-padded.
//
//   fgl_let({"qzmain", 212}, qz_app.overlay_name, fgl_clipped(name), ".FOV");
//   fgl_let({"qzi01qbe", 340}, stmt, "select * from qzi01 where ", fgl_clipped(where),
//           "AND qzi01.app_seq = ", qz_app.cur_app_seq, " into temp HitTable");
#pragma once

#include <cstring>
#include <string>
#include <type_traits>

#include "fgl/fgl_char.h"
#include "fgl/fgl_date.h"
#include "fgl/fgl_decimal.h"
#include "fgl/rt_error.h"

constexpr int fgl_smallint_width = 6;
constexpr int fgl_integer_width = 11;

// Appends one value at its display width.
void fgl_display_append(std::string& out, int16_t v);
void fgl_display_append(std::string& out, int32_t v);
void fgl_display_append(std::string& out, fgl_date v);
void fgl_display_append(std::string& out, const fgl_decimal& v);
void fgl_display_append(std::string& out, const fgl_text& v);
void fgl_display_append(std::string& out, std::string_view v);
// A CHAR(width) held in a buffer: the text up to its NUL, blank-padded to width.
void fgl_display_append_char(std::string& out, const char* text, std::size_t width);

namespace fgl_detail {
template <class T>
void append_piece(std::string& out, const T& v) {
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_array_v<D>) {
        // A char array is a CHAR of its size less the NUL; a string literal thus its length.
        fgl_display_append_char(out, v, std::extent_v<D> - 1);
    } else if constexpr (requires {
                             D::width;
                             v.text;
                         }) {
        fgl_display_append_char(out, v.text, D::width);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        fgl_display_append(out, std::string_view(v ? v : ""));
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        fgl_display_append(out, std::string_view(v));
    } else if constexpr (std::is_same_v<D, int> || std::is_same_v<D, long>) {
        fgl_display_append(out, static_cast<int32_t>(v));
    } else if constexpr (std::is_same_v<D, short>) {
        fgl_display_append(out, static_cast<int16_t>(v));
    } else {
        fgl_display_append(out, v);
    }
}
}  // namespace fgl_detail

// The display text of the values, one after the other.
template <class... A>
std::string fgl_display(const A&... pieces) {
    std::string out;
    (fgl_detail::append_piece(out, pieces), ...);
    return out;
}

// Stores a concatenation result into a CHAR(width); -4401 at `at` when it is too long.
void fgl_let_store(rt_where at, char* target, std::size_t width, const std::string& result);

template <std::size_t M, class... A>
void fgl_let(rt_where at, char (&target)[M], const A&... pieces) {
    fgl_let_store(at, target, M - 1, fgl_display(pieces...));
}
template <std::size_t N, class... A>
void fgl_let(rt_where at, fgl_char<N>& target, const A&... pieces) {
    fgl_let_store(at, target.text, N, fgl_display(pieces...));
}
