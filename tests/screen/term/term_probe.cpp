// A small program of the test suite for the displays: it draws a box, a line of reverse
// text and a status line, puts the cursor at a known place, and then shows the BIOS word
// of every key it reads until it reads "q". A few keys act on the PC as the system's
// programs do: "w" switches to the site's wide mode (QZ_VGA) and writes at its far
// corner, "n" goes back to the normal mode and draws the picture again, "b" sends the
// bell character to the BIOS teletype, "k" ends the probe by a signal, and "l" works
// like a long search: it counts on the screen and looks at the keyboard after each step
// until Esc stops it. "x" hands the terminal to a command that writes a line of its own,
// takes it back, and ends on a cleared screen with the cursor on the bottom row, as the
// retrieval programs end.
#include "pc/pc.h"
#include "term/term.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void put(int row, int col, const char* text, uint8_t attr) {
    const int cols = pc_view().cols;
    uint8_t* p = pc_video_ptr(0xB800, uint16_t((row * cols + col) * 2));
    for (; *text; ++text, p += 2) {
        p[0] = uint8_t(*text);
        p[1] = attr;
    }
    pc_touch();
}

void picture() {
    const char top[] = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF";
    const char mid[] = "\xB3 PROBE  \xB3";
    const char bot[] = "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";
    put(1, 2, top, 0x1F);
    put(2, 2, mid, 0x1F);
    put(3, 2, bot, 0x1F);
    put(5, 2, "REVERSE", 0x70);
    put(6, 2, "\x18\x19 arrows \x0E note", 0x07);
    put(6, 24, "BRIGHT", 0xFF);           // bright white on bright white: the last colour pair
    put(7, 2, "HIDDEN", 0x11);            // blue on blue: nobody sees it
    pc_int10_call(0x0200, 0, 0, 0x0913);  // cursor at row 10, column 20 (counted from 1)
}

}  // namespace

int main(int, char** argv) {
    term_open(argv[0]);
    picture();
    pc_int10_call(0x0100, 0, 0x0007, 0);  // block cursor
    for (int n = 0;; ++n) {
        uint16_t k = pc_key_wait();
        const char c = char(k & 0xFF);
        if (c == 'q') break;
        if (c == 'w') {
            pc_int10_call(0x0054);
            const pc_screen_view v = pc_view();
            put(v.rows - 1, v.cols - 6, "WIDE", 0x1F);
            put(0, v.cols - 6, "WIDE", 0x1F);
        } else if (c == 'n') {
            pc_int10_call(0x0003);
            picture();
        } else if (c == 'b') {
            pc_int10_call(0x0E07);
        } else if (c == 'x') {
            if (pc_display* d = pc_get_display()) d->suspend();
            const int rc = std::system("echo EXTERNAL-PROGRAM-TEXT");
            if (pc_display* d = pc_get_display()) d->resume();
            pc_int10_call(0x0600, 0x0700, 0, 0x184F);  // clear the whole screen
            pc_int10_call(0x0200, 0, 0, 0x1800);       // cursor to row 25, column 1
            return rc == 0 ? 0 : 1;
        } else if (c == 'k') {
            std::raise(SIGTERM);
        } else if (c == 'l') {
            for (unsigned long step = 0;; ++step) {
                char count[40];
                std::snprintf(count, sizeof count, "WORK %lu", step / 100000);
                put(10, 2, count, 0x07);
                if (pc_key_waiting() && (pc_key_wait() & 0xFF) == 27) break;
            }
            put(10, 2, "STOPPED              ", 0x07);
        }
        char line[40];
        std::snprintf(line, sizeof line, "KEY %04X   ", k);
        put(8, 2, line, 0x07);
        pc_int10_call(0x0100, 0, 0x0607, 0);  // underline cursor after the first key
    }
    return 0;
}
