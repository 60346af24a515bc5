// The sequences of xterm, tmux/screen, rxvt, the Linux console and VT220 terminals.
#include "term/key_decode.h"

#include "pc/pc.h"
#include "term/bios_keys.h"
#include "term/cp437.h"

namespace {

uint16_t ext(uint8_t scan) { return uint16_t(scan << 8); }

// Final byte of a CSI or SS3 sequence without a number: ESC [ A, ESC O P, ...
uint16_t letter_final(unsigned char f) {
    switch (f) {
    case 'A': return ext(pc_scan_up);
    case 'B': return ext(pc_scan_down);
    case 'C': return ext(pc_scan_right);
    case 'D': return ext(pc_scan_left);
    case 'H': return ext(pc_scan_home);
    case 'F': return ext(pc_scan_end);
    case 'Z': return ext(pc_scan_shift_tab);
    case 'P': return ext(pc_scan_f1);
    case 'Q': return ext(pc_scan_f2);
    case 'R': return ext(pc_scan_f3);
    case 'S': return ext(pc_scan_f4);
    default: return 0;
    }
}

// ESC [ <n> ~ and ESC [ <n> ; <modifier> ~ (modifier 5: Ctrl).
uint16_t tilde_final(int n, int modifier) {
    bool ctrl = modifier == 5;
    switch (n) {
    case 1:
    case 7: return ext(pc_scan_home);
    case 2: return ext(pc_scan_ins);
    case 3: return ext(pc_scan_del);
    case 4:
    case 8: return ext(pc_scan_end);
    case 5: return ext(ctrl ? pc_scan_ctrl_pgup : pc_scan_pgup);
    case 6: return ext(ctrl ? pc_scan_ctrl_pgdn : pc_scan_pgdn);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return ext(uint8_t(pc_scan_f1 + n - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return ext(uint8_t(pc_scan_f6 + n - 17));
    default: return 0;
    }
}

term_decode_result done(uint16_t k, size_t n, uint16_t* key, size_t* used) {
    *used = n;
    if (!k) return term_decode_result::skipped;
    *key = k;
    return term_decode_result::key;
}

term_decode_result csi(const unsigned char* b, size_t len, uint16_t* key, size_t* used) {
    // b[0] = ESC, b[1] = '['
    if (len < 3) return term_decode_result::incomplete;
    if (b[2] == '[') {  // Linux console F1-F5: ESC [ [ A .. E
        if (len < 4) return term_decode_result::incomplete;
        uint16_t k = b[3] >= 'A' && b[3] <= 'E' ? ext(uint8_t(pc_scan_f1 + b[3] - 'A')) : 0;
        return done(k, 4, key, used);
    }
    int params[4] = {0, 0, 0, 0};
    int count = 0;
    size_t i = 2;
    for (; i < len; ++i) {
        unsigned char c = b[i];
        if (c >= '0' && c <= '9') {
            if (count == 0) count = 1;
            if (count <= 4 && params[count - 1] < 1000)
                params[count - 1] = params[count - 1] * 10 + (c - '0');
        } else if (c == ';') {
            count = count == 0 ? 2 : count + 1;
        } else if (c >= 0x20 && c <= 0x3F) {
            // other parameter or intermediate bytes: part of a sequence we do not know
        } else {
            break;
        }
    }
    if (i >= len) return term_decode_result::incomplete;
    unsigned char f = b[i];
    if (f < 0x40 || f > 0x7E) return done(0, i, key, used);  // broken sequence: drop up to here
    int modifier = count >= 2 ? params[1] : 0;
    uint16_t k = f == '~' ? tilde_final(params[0], modifier) : letter_final(f);
    return done(k, i + 1, key, used);
}

}  // namespace

term_decode_result term_decode_key(const unsigned char* b, size_t len, bool more_may_come,
                                   uint16_t* key, size_t* used) {
    if (len == 0) return term_decode_result::incomplete;
    if (b[0] != 27) {
        if (b[0] < 0x80) return done(term_char_key(b[0]), 1, key, used);
        char32_t cp = 0;
        int n = term_utf8_decode(b, len, &cp);
        if (n == 0) return more_may_come ? term_decode_result::incomplete : done(0, len, key, used);
        if (n < 0) return done(0, 1, key, used);
        return done(term_typed_key(cp), size_t(n), key, used);
    }
    if (len == 1) {
        if (more_may_come) return term_decode_result::incomplete;
        return done(0x011B, 1, key, used);
    }
    unsigned char c = b[1];
    if (c == '[') {
        term_decode_result r = csi(b, len, key, used);
        if (r == term_decode_result::incomplete && !more_may_come) return done(0, len, key, used);
        return r;
    }
    if (c == 'O') {
        // ESC O alone, once the timeout has passed, was Alt-O.
        if (len < 3)
            return more_may_come ? term_decode_result::incomplete
                                 : done(term_alt_key('O'), 2, key, used);
        return done(letter_final(b[2]), 3, key, used);
    }
    // Meta sends ESC before the key: Alt-letters and Alt-digits.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return done(term_alt_key(char(c)), 2, key, used);
    // Anything else after ESC is an Esc of its own followed by that key.
    return done(0x011B, 1, key, used);
}
