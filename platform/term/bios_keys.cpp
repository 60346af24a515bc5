// Scan codes of the US keyboard layout.
#include "term/bios_keys.h"

#include "pc/pc.h"
#include "term/cp437.h"

#include <cctype>
#include <string>

namespace {

// Scan code of the key that types each printable ASCII character (shifted or not).
uint8_t printable_scan(uint8_t c) {
    // Each plain row and its shifted row must have the same length and order, because one index
    // reads both and the scan code is the row's first code plus that index. 'D' stands at index 2
    // of row_a_shift, so it gives 1Eh + 2 = 20h, the same as 'd'.
    static const char row_digits[] = "1234567890-=";  // 02h..0Dh
    static const char row_digits_shift[] = "!@#$%^&*()_+";
    static const char row_q[] = "qwertyuiop[]";  // 10h..1Bh
    static const char row_q_shift[] = "QWERTYUIOP{}";
    static const char row_a[] = "asdfghjkl;'`";  // 1Eh..29h
    static const char row_a_shift[] = "ASDFGHJKL:\"~";
    static const char row_z[] = "\\zxcvbnm,./";  // 2Bh..35h
    static const char row_z_shift[] = "|ZXCVBNM<>?";
    struct Row {
        const char* plain;
        const char* shifted;
        uint8_t first;
    } rows[] = {{row_digits, row_digits_shift, 0x02},
                {row_q, row_q_shift, 0x10},
                {row_a, row_a_shift, 0x1E},
                {row_z, row_z_shift, 0x2B}};
    if (c == ' ') return 0x39;
    for (const auto& r : rows) {
        for (int i = 0; r.plain[i]; ++i)
            if (r.plain[i] == char(c) || r.shifted[i] == char(c)) return uint8_t(r.first + i);
    }
    return 0;
}

uint16_t word(uint8_t scan, uint8_t ascii) { return uint16_t(scan << 8 | ascii); }

}  // namespace

uint8_t term_letter_scan(char letter) {
    // Digits and punctuation must be turned away here, since printable_scan knows them too: '-'
    // would come back as 0Ch. term_alt_key relies on the 0 to refuse such characters.
    if (!std::isalpha(static_cast<unsigned char>(letter))) return 0;
    return printable_scan(uint8_t(std::tolower(static_cast<unsigned char>(letter))));
}

uint16_t term_alt_key(char c) {
    // Zero is a case of its own because its key follows 9 on the row: '1' gives 78h, '9' gives 78h
    // + 8 = 80h, and '0' gives 81h.
    if (std::isdigit(static_cast<unsigned char>(c)))
        return word(uint8_t(c == '0' ? 0x81 : 0x78 + (c - '1')), 0);
    return word(term_letter_scan(c), 0);
}

uint16_t term_char_key(uint8_t c) {
    switch (c) {
    case 8:
    case 127: return 0x0E08;
    case 9: return 0x0F09;
    case 13: return 0x1C0D;
    case 27: return 0x011B;
    case 0: return 0x0300;  // Ctrl-2, the chord that types NUL
    case 28: return 0x2B1C;
    case 29: return 0x1B1D;
    case 30: return 0x071E;
    case 31: return 0x0C1F;
    default: break;
    }
    // Codes 1 to 26 count the letters from A: 3 becomes 'c', whose scan code is 2Eh, so the word
    // is 2E03h.
    if (c < 27) return word(term_letter_scan(char('a' + c - 1)), c);
    if (c < 127) return word(printable_scan(c), c);
    return word(0, c);
}

uint16_t term_typed_key(char32_t c) {
    if (c < 0x80) return term_char_key(uint8_t(c));
    int code = term_cp437_from_unicode(c);
    // One test drops both the -1 of a character without a code and the codes below 80h.
    return code >= 0x80 ? word(0, uint8_t(code)) : 0;
}

bool term_key_by_name(std::string_view name, uint16_t* key) {
    std::string n;
    for (char ch : name) n += char(std::toupper(static_cast<unsigned char>(ch)));
    struct Named {
        const char* name;
        uint16_t key;
    } static const named[] = {
        {"ESC", 0x011B},
        {"ENTER", 0x1C0D},
        {"TAB", 0x0F09},
        {"BS", 0x0E08},
        {"SPACE", 0x3920},
        {"UP", pc_scan_up << 8},
        {"DOWN", pc_scan_down << 8},
        {"LEFT", pc_scan_left << 8},
        {"RIGHT", pc_scan_right << 8},
        {"HOME", pc_scan_home << 8},
        {"END", pc_scan_end << 8},
        {"PGUP", pc_scan_pgup << 8},
        {"PGDN", pc_scan_pgdn << 8},
        {"INS", pc_scan_ins << 8},
        {"DEL", pc_scan_del << 8},
        {"SHIFT-TAB", pc_scan_shift_tab << 8},
        {"CTRL-PGUP", pc_scan_ctrl_pgup << 8},
        {"CTRL-PGDN", pc_scan_ctrl_pgdn << 8},
    };
    for (const auto& k : named) {
        if (n == k.name) {
            *key = k.key;
            return true;
        }
    }
    if (n.size() >= 2 && n[0] == 'F') {
        int f = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            // Testing f before it grows keeps it at 109 or less, so a long run of digits cannot
            // overflow.
            if (!std::isdigit(static_cast<unsigned char>(n[i])) || f > 10) return false;
            f = f * 10 + (n[i] - '0');
        }
        // The test of the first digit refuses F01, which would otherwise pass as F1.
        if (n[1] == '0' || f < 1 || f > 10) return false;
        *key = uint16_t((pc_scan_f1 + f - 1) << 8);
        return true;
    }
    if (n.size() == 6 && n.compare(0, 5, "CTRL-") == 0 &&
        std::isupper(static_cast<unsigned char>(n[5]))) {
        // The real chord: Ctrl-H is not Backspace, nor Ctrl-M Enter, on the BIOS's word.
        *key = word(term_letter_scan(n[5]), uint8_t(n[5] - 'A' + 1));
        return true;
    }
    if (n.size() == 5 && n.compare(0, 4, "ALT-") == 0 && term_alt_key(n[4])) {
        *key = term_alt_key(n[4]);
        return true;
    }
    return false;
}
