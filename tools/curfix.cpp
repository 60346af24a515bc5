/*
 * Sets the cursor's shape through function 01h of interrupt 10h.
 */
#include "tools/curfix.h"

#include "pc/pc.h"

int CurfixMain() {
    const uint8_t base = 0;
    pc_regs r;
    r.set_ah(0x01);
    r.set_ch(base + 6);
    r.set_cl(base + 7);
    pc_int10(r);
    return 0;
}
