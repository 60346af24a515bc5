#include "term/term_output.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Where the control strings that curses formats for the terminal go: vid_puts and tputs
// hand them over a character at a time.
std::string* gathering = nullptr;

int gather(int c) {
    gathering->push_back(char(c));
    return c;
}

const char* capability(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return s && s != reinterpret_cast<const char*>(-1) && *s ? s : nullptr;
}

}  // namespace

bool term_output::open() {
    cup_ = capability("cup");
    // The ANSI form that nearly every terminal has is written without the general
    // formatter, which costs more than the rest of a redraw.
    ansi_cup_ = cup_ && std::strcmp(cup_, "\033[%i%p1%d;%p2%dH") == 0;
    clear_ = capability("clear");
    last_cell_scrolls_ =
        tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
    known_ = false;
    return cup_ != nullptr;
}

void term_output::blank_screen() {
    attributes(A_NORMAL, 0);  // a terminal clears in the current background colour
    gathering = &buf_;
    if (clear_) tputs(clear_, LINES, gather);
}

void term_output::go_to(int row, int col) {
    if (!cup_) return;
    if (ansi_cup_) {
        char seq[24];
        int n = std::snprintf(seq, sizeof seq, "\033[%d;%dH", row + 1, col + 1);
        buf_.append(seq, size_t(n));
        return;
    }
    gathering = &buf_;
    tputs(tiparm(cup_, row, col), 1, gather);
}

void term_output::attributes(unsigned attrs, short pair) {
    if (known_ && attrs == attrs_ && pair == pair_) return;
    gathering = &buf_;
    vid_puts(attr_t(attrs), pair, nullptr, gather);
    known_ = true;
    attrs_ = attrs;
    pair_ = pair;
}

void term_output::flush() {
    size_t done = 0;
    while (done < buf_.size()) {
        ssize_t n = write(STDOUT_FILENO, buf_.data() + done, buf_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    buf_.clear();
}
