/*
 * Reads keys through BIOS interrupt 16h and spreads an extended key over two ReadKey calls,
 * pending_key carrying the scan code between them.
 */
#include "screen/read_key.h"

#include "pc/pc.h"
#include "screen/service_state.h"

int16_t ReadKey() {
    uint16_t& pending = service_state.pending_key;
    if (pending == 0) {
        pc_regs r;
        r.set_ah(0x00);
        pc_int16(r);
        pending = r.ax;
    }
    if ((pending & 0xFF) == 0) {
        // For Up, 4800h becomes 0048h, so the next call skips the BIOS and returns 72.
        pending = uint16_t(pending >> 8);  // the scan code answers the next call
        return 0;
    }
    int16_t key = int16_t(pending & 0xFF);
    pending = 0;
    return key;
}

int16_t KeyWaiting() {
    if (service_state.pending_key != 0) return 1;
    pc_regs r;
    r.set_ah(0x01);
    pc_int16(r);
    return r.zf ? 0 : 1;
}
