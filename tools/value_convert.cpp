/*
 * Checks the text by hand with one index that only moves forward, and calls strtod once the whole
 * text has passed; the index where the check stops becomes the reported position.
 */
#include "tools/value_convert.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

double ValReal(const std::string& text, int* code) {
    size_t i = 0, n = text.size();
    auto digit = [&](size_t k) {
        return k < n && std::isdigit(static_cast<unsigned char>(text[k]));
    };
    auto fail = [&](size_t at) {
        *code = int(at) + 1;
        return 0.0;
    };
    while (i < n && text[i] == ' ') ++i;
    size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool mantissa = false;
    while (digit(i)) ++i, mantissa = true;
    if (i < n && text[i] == '.') {
        ++i;
        while (digit(i)) ++i, mantissa = true;
    }
    if (!mantissa) return fail(i);
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digit(i)) return fail(i);
        while (digit(i)) ++i;
    }
    // strtod would stop quietly at the first misfit; here even a trailing blank fails, so "12 "
    // gives code 3.
    if (i != n) return fail(i);
    double value = std::strtod(text.c_str() + start, nullptr);
    // A number beyond the range of a real is no number the tools can work with.
    if (std::isinf(value)) return fail(start);
    *code = 0;
    return value;
}
