/*
 * Holds the program's shared global records, which start-up zeroes byte by byte and must therefore
 * stay plain data, and a bounded text copy.
 */
#include "front/qzglobal.h"

#include <cstring>

QzAppGlobals qz_app;
QzDocGlobals qz_doc;
QzExchangeGlobals qz_exchange;
QzQueryGlobals qz_query;

void QzResetGlobals() {
    std::memset(&qz_app, 0, sizeof qz_app);
    std::memset(&qz_doc, 0, sizeof qz_doc);
    std::memset(&qz_exchange, 0, sizeof qz_exchange);
    std::memset(&qz_query, 0, sizeof qz_query);
    qz_query.page_size = 15;
}

// With size 4, "abcd" is stored as "abc" and gives false; a null text is stored as empty and gives
// true.
bool QzSetChar(char* dest, int size, const char* text) {
    if (size <= 0) return false;
    size_t n = text ? std::strlen(text) : 0;
    bool whole = n < size_t(size);
    if (!whole) n = size_t(size) - 1;
    if (n) std::memcpy(dest, text, n);
    dest[n] = '\0';
    return whole;
}
