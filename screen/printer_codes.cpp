#include "screen/printer_codes.h"

#include <cstring>
#include <string>

namespace {

// The decimal number at the start of three characters: blanks skipped, a sign, digits.
int CodeValue(const char* c) {
    int i = 0;
    while (i < 3 && c[i] == ' ') ++i;
    bool negative = false;
    if (i < 3 && (c[i] == '+' || c[i] == '-')) negative = c[i++] == '-';
    int value = 0;
    while (i < 3 && c[i] >= '0' && c[i] <= '9') value = value * 10 + (c[i++] - '0');
    return (negative ? -value : value) & 0xFF;
}

}  // namespace

int ParsePrinterCodes(char* text) {
    if (text == nullptr) return 0;
    const size_t n = std::strlen(text);
    std::string out;
    size_t i = 0;
    // Every look ahead is checked against n: a tail too short for a code is copied as it is.
    auto copy = [&](size_t from, size_t count) {
        for (size_t k = from; k < from + count && k < n; ++k) out += text[k];
    };
    while (i < n) {
        char c = text[i];
        if (c != '<' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        char next = text[i + 1];
        if (next == '<') {
            out += '<';
            copy(i + 2, 1);  // the character after "<<" starts no code
            i += 3;
        } else if (next == 'E') {
            if (n - i >= 5 && std::strncmp(text + i, "<Esc>", 5) == 0) {
                out += char(27);
                i += 5;
            } else {
                out += '<';
                i += 1;
            }
        } else if (i + 4 < n && text[i + 4] == '>') {
            out += char(CodeValue(text + i + 1));
            i += 5;
        } else {
            copy(i, 6);
            i += 6;
        }
    }
    // The result is never longer than the text, so it fits where the text was.
    std::memcpy(text, out.data(), out.size());
    text[out.size()] = '\0';
    return int(out.size());
}
