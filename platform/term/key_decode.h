// Decoding of the bytes a terminal sends for a key into the PC's BIOS word.
#pragma once

#include <cstddef>
#include <cstdint>

enum class term_decode_result {
    key,         // *key holds the BIOS word; *used bytes belong to it
    incomplete,  // the bytes so far begin a sequence; wait for more (or for the timeout)
    skipped,     // *used bytes form a sequence of no key the PC has; drop them
};

// Looks at the first key in buf[0..len). more_may_come tells whether further bytes may
// still belong to it: once the Esc timeout has passed it is false, and a lone ESC is the
// Esc key. len 0 gives incomplete.
term_decode_result term_decode_key(const unsigned char* buf, size_t len, bool more_may_come,
                                   uint16_t* key, size_t* used);
