// CHAR(n) operations on blank-padded buffers.
#include "fgl/fgl_char.h"

#include <algorithm>

// Stores, cuts and measures text in buffers of width + 1 chars that end in a NUL. The two assign
// functions write the caller's buffer, while the others read their input and return a new value.
// Incoming values are cut at their first NUL before use, and an empty one makes the whole target
// NULL, whereas in a substring store it blanks the positions.
void fgl_char_assign(char* buf, std::size_t width, std::string_view value) {
    value = fgl_until_nul(value);
    if (value.empty()) {
        // Clears the terminator and the padding too, so no old text stays behind the first NUL.
        std::memset(buf, 0, width + 1);
        return;
    }
    std::size_t n = std::min(value.size(), width);
    // memmove: the value may be a piece of the target itself (x = x[3,8]).
    std::memmove(buf, value.data(), n);
    std::memset(buf + n, ' ', width - n);
    buf[width] = '\0';
}

std::string_view fgl_clipped(const char* text) {
    return text ? fgl_without_trailing_blanks(text) : std::string_view();
}

int builtin_length(std::string_view text) {
    return static_cast<int>(fgl_without_trailing_blanks(fgl_until_nul(text)).size());
}

fgl_text builtin_upshift(std::string_view text) {
    text = fgl_until_nul(text);
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return fgl_text(std::move(out));
}

fgl_text fgl_substr(const char* text, std::size_t width, int i, int j) {
    if (i < 1 || j < i) return fgl_text();
    std::string_view s(text ? text : "");
    std::string out;
    out.reserve(static_cast<std::size_t>(j - i + 1));
    // "ABC" in a CHAR(5) with [2,6] gives "BC" and three blanks.
    for (int k = i; k <= j; ++k) {
        std::size_t pos = static_cast<std::size_t>(k - 1);
        out.push_back(pos < s.size() && pos < width ? s[pos] : ' ');
    }
    return fgl_text(std::move(out));
}

void fgl_substr_assign(char* buf, std::size_t width, int i, int j, std::string_view value) {
    value = fgl_until_nul(value);
    if (i < 1 || j < i || static_cast<std::size_t>(i) > width) return;
    // Keeps the loop below off the terminator at buf[width].
    if (static_cast<std::size_t>(j) > width) j = static_cast<int>(width);
    // The variable becomes a full CHAR(width) first: blanks past its current text.
    std::size_t len = std::strlen(buf);
    if (len > width) len = width;
    std::memset(buf + len, ' ', width - len);
    buf[width] = '\0';
    for (int k = i; k <= j; ++k) {
        std::size_t src = static_cast<std::size_t>(k - i);
        buf[k - 1] = src < value.size() ? value[src] : ' ';
    }
}
