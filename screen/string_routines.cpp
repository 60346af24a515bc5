/*
 * Edits NUL-terminated texts in buffers the caller owns, each of which needs room for the result
 * and its NUL.
 */
#include "screen/string_routines.h"

#include <cstring>

void TakeLeft(char* dst, char* src, int16_t n) {
    if (n < 1) {
        dst[0] = '\0';
        return;
    }
    size_t len = strnlen(src, kMaxTakeText);
    // An n of 600 still takes at most 499 characters, since len stops there.
    size_t take = size_t(n) < len ? size_t(n) : len;
    std::memmove(dst, src, take);
    dst[take] = '\0';
    // The + 1 moves the NUL too: "abcd" with n 2 leaves "cd".
    std::memmove(src, src + take, std::strlen(src + take) + 1);
}

void TakeRight(char* dst, char* src, int16_t n) {
    size_t len = std::strlen(src);
    if (n < 1 || size_t(n) > len) {
        dst[0] = '\0';
        return;
    }
    std::memmove(dst, src + len - size_t(n), size_t(n));
    dst[n] = '\0';
    // Cut after the copy, because this NUL overwrites the first character taken.
    src[len - size_t(n)] = '\0';
}

void SubString(const char* src, char* dst, int16_t start, int16_t n) {
    if (start < 0) return;
    size_t len = std::strlen(src);
    if (size_t(start) >= len || n < 1) {
        dst[0] = '\0';
        return;
    }
    size_t take = len - size_t(start);
    // Start 3 and n 5 in "abcde" take 2.
    if (size_t(n) < take) take = size_t(n);
    std::memmove(dst, src + start, take);
    dst[take] = '\0';
}

void TrimLeft(char* s) {
    size_t skip = 0;
    while (s[skip] == ' ') ++skip;
    if (skip) std::memmove(s, s + skip, std::strlen(s + skip) + 1);
}

void TrimRight(char* s) {
    size_t len = std::strlen(s);
    while (len > 0 && s[len - 1] == ' ') --len;
    s[len] = '\0';
}

void TrimBoth(char* s) {
    TrimLeft(s);
    TrimRight(s);
}

void FillChars(char* buf, char ch, int16_t n) {
    if (n < 0) n = 0;
    std::memset(buf, ch, size_t(n));
    buf[n] = '\0';
}
