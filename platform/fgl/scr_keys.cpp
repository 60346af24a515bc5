// BIOS keyboard words to the run-time's key codes.
#include "fgl/scr_keys.h"

#include <cstdlib>

#include "fgl/options.h"
#include "fgl/rt_error.h"
#include "fgl/scr_state.h"
#include "fgl/scr_statements.h"
#include "pc/pc.h"

// The ASCII byte decides when it is not zero; otherwise the scan code does. F3 arrives as 0x3D00,
// two past F1's scan code, and so gives scr_key_f(3), 3002.
int scr_key_from_bios(uint16_t w) {
    uint8_t ascii = uint8_t(w & 0xFF);
    uint8_t scan = uint8_t(w >> 8);
    // With scan code 0 the byte 0xE0 is a typed character and stays 224.
    if (ascii == 0xE0 && scan != 0) ascii = 0;  // grey cursor keys of enhanced keyboards
    if (ascii != 0) return ascii;
    if (scan >= pc_scan_f1 && scan <= pc_scan_f10) return scr_key_f(1 + scan - pc_scan_f1);
    switch (scan) {
    case 0x85: return scr_key_f(11);
    case 0x86: return scr_key_f(12);
    case pc_scan_up: return scr_key_up;
    case pc_scan_down: return scr_key_down;
    case pc_scan_left: return scr_key_left;
    case pc_scan_right: return scr_key_right;
    case pc_scan_pgup: return scr_key_pgup;
    case pc_scan_pgdn: return scr_key_pgdn;
    case pc_scan_home: return scr_key_home;
    case pc_scan_end: return scr_key_end;
    case pc_scan_ins: return scr_key_ins;
    case pc_scan_del: return scr_key_del;
    case pc_scan_shift_tab: return scr_key_shift_tab;
    default: return -1;
    }
}

int scr_read_any_key() {
    int key = scr_key_from_bios(pc_key_wait());
    // An error line lasts until the user's next key.
    if (!scr_state.error_line.empty()) {
        // Emptied before the repaint, so that the repaint no longer shows it; the key itself is
        // still returned and acts as usual.
        scr_state.error_line.clear();
        win_repaint();
    }
    return key;
}

int scr_read_key() {
    for (;;) {
        int key = scr_read_any_key();
        // A skipped -1 key has already removed the error line.
        if (key >= 0) return key;
    }
}

void scr_interrupt() {
    // Without deferral this never returns, so the setting of int_flag and the caller's own
    // clean-up run only under DEFER INTERRUPT.
    if (!opt.defer_interrupt) {
        scr_leave_screen_mode();
        std::exit(1);
    }
    int_flag = 1;
}
