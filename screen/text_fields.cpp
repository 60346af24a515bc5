/*
 * Cuts delimited text into caller-owned buffers and reads hexadecimal numbers from their last
 * digit leftwards.
 */
#include "screen/text_fields.h"

#include <cstring>

int SplitFields(const char* text, char separator, int count, char** fields, size_t field_size) {
    if (text == nullptr || fields == nullptr || count < 1 || field_size == 0) return 0;
    int k = 0;
    size_t used = 0;
    bool cut = false;
    for (const char* p = text;; ++p) {
        if (*p == '\0') {
            // The end of the text closes a field too, so an empty text gives one empty field.
            fields[k][used] = '\0';
            ++k;
            break;
        }
        if (*p == separator) {
            fields[k][used] = '\0';
            if (++k == count) break;
            used = 0;
            continue;
        }
        // One byte stays free for the NUL; the excess is skipped up to the next separator.
        if (used + 1 < field_size)
            fields[k][used++] = *p;
        else
            cut = true;
    }
    return cut ? -1 : k;
}

namespace {

uint32_t HexValue(const char* text, uint32_t mask) {
    if (text == nullptr) return 0;
    uint32_t value = 0, weight = 1;
    for (size_t i = std::strlen(text); i-- > 0;) {
        char c = text[i];
        // Any other character counts as 0 but keeps its place: "1x2" gives 102h.
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        value = (value + digit * weight) & mask;
        // The weight reaches 0 after four digits with the 16-bit mask, after eight with the 32-bit
        // one.
        weight = (weight * 16) & mask;
        if (weight == 0) break;  // digits further left fall outside the result
    }
    return value;
}

}  // namespace

uint16_t ParseHex(const char* text) { return uint16_t(HexValue(text, 0xFFFFu)); }
uint32_t ParseHexLong(const char* text) { return HexValue(text, 0xFFFFFFFFu); }
