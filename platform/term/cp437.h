// Code page 437 <-> Unicode, shared by the terminal display, the snapshots and the
// key decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

char32_t term_cp437_unicode(uint8_t code);
const std::string& term_cp437_utf8(uint8_t code);
// The code page 437 byte that shows c, or -1 when there is none. Printable ASCII maps to
// itself; control characters have no glyph to come from.
int term_cp437_from_unicode(char32_t c);
// Decodes one UTF-8 character from s: its length, 0 when s ends inside it, -1 when the
// bytes are not UTF-8.
int term_utf8_decode(const unsigned char* s, size_t n, char32_t* out);
