// Small text conversions of the screen set-up.
#pragma once

#include <cstddef>
#include <cstdint>

// Splits text at each separator into fields[0 .. count-1], each a caller buffer of
// field_size bytes. Fields after the last one found are not written; text after the
// count-th separator is ignored. A field too long for its buffer is cut. Returns the number
// of fields written, or -1 when one had to be cut.
int SplitFields(const char* text, char separator, int count, char** fields, size_t field_size);
// Value of hexadecimal digits in 16 bits (only the last four count); a to f as A to F.
uint16_t ParseHex(const char* text);
uint32_t ParseHexLong(const char* text);
