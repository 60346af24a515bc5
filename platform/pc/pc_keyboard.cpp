// The keyboard BIOS and the link to the display backend that supplies keys and shows
// the screen.
#include "pc/pc_machine.h"

#include <cstdio>
#include <cstdlib>

void pc_set_display(pc_display* d) {
    pc_m.display = d;
    pc_m.finished = false;
}

pc_display* pc_get_display() { return pc_m.display; }

void pc_key_push(uint16_t bios_word) { pc_m.keys.push_back(bios_word); }

uint16_t pc_key_wait() {
    if (!pc_m.keys.empty()) {
        uint16_t k = pc_m.keys.front();
        pc_m.keys.pop_front();
        return k;
    }
    if (pc_m.display) return pc_m.display->wait_key();
    // Nothing could ever arrive: waiting would hang the program.
    std::fprintf(stderr, "keyboard read with an empty queue and no display\n");
    std::exit(3);
}

namespace {

// The key the next read would give, left where it is: the queue first, then the display.
bool peek_key(uint16_t* key) {
    if (!pc_m.keys.empty()) {
        *key = pc_m.keys.front();
        return true;
    }
    return pc_m.display && pc_m.display->peek_key(key);
}

}  // namespace

bool pc_key_waiting() {
    uint16_t k = 0;
    return peek_key(&k);
}

void pc_int16(pc_regs& r) {
    switch (r.ah()) {
    case 0x00: r.ax = pc_key_wait(); break;
    case 0x01: {
        uint16_t k = 0;
        r.zf = !peek_key(&k);
        if (!r.zf) r.ax = k;
        break;
    }
    default: break;
    }
}

// Without a display there is no screen to draw and no key to wait for, so a pause has
// nothing to do.
void pc_sleep_ms(int ms) {
    if (pc_m.display) pc_m.display->sleep_ms(ms);
}

void pc_finish() {
    if (pc_m.finished) return;
    pc_m.finished = true;
    if (pc_m.display) pc_m.display->finish();
}
