// The DOS console: key input without echo (INT 21h 08h) from the BIOS keyboard, and
// output at the cursor through the BIOS teletype, which rings the bell, moves on CR, LF
// and backspace and scrolls the screen.
#include "dos/dos_state.h"

#include "pc/pc.h"

#include <cstring>

int dos_con_getch() {
    if (dos_st.pending_scan >= 0) {
        int scan = dos_st.pending_scan;
        dos_st.pending_scan = -1;
        return scan;
    }
    uint16_t key = pc_key_wait();
    int ascii = key & 0xFF;
    if (ascii == 0) {
        // An extended key: 0 now, its scan code at the next read, as DOS gives it.
        dos_st.pending_scan = key >> 8;
        return 0;
    }
    return ascii;
}

void dos_con_putc(int c) {
    uint8_t page = pc_int10_call(0x0F00).bh();  // the active page
    pc_int10_call(uint16_t(0x0E00 | uint8_t(c)), uint16_t(page << 8));
}

void dos_con_puts(const char* s) {
    if (!s) return;
    for (; *s; ++s) dos_con_putc((unsigned char)*s);
}

namespace {

// The console stream writes like a DOS text stream: a line feed goes out as CR LF.
ssize_t con_write(void*, const char* buf, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (buf[i] == '\n') dos_con_putc('\r');
        dos_con_putc((unsigned char)buf[i]);
    }
    pc_touch();
    return ssize_t(size);
}

}  // namespace

FILE* dos_con_stream_open() {
    cookie_io_functions_t io{nullptr, con_write, nullptr, nullptr};
    FILE* f = fopencookie(nullptr, "w", io);
    if (f) setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

FILE* dos_con_stream() {
    static FILE* con = dos_con_stream_open();
    return con;
}
