// Terminal output of the terminal display, gathered and written in one piece. Curses
// writes its own output in small pieces (one for each jump of the cursor), which costs
// more than the redraw itself; the display builds its redraws here instead, with the
// terminal's own control strings, and hands the terminal one write per redraw.
#pragma once

#include <cstddef>
#include <string>

class term_output {
public:
    // Reads the control strings of the terminal curses has opened; false when the terminal
    // cannot place its cursor.
    bool open();
    void blank_screen();
    void go_to(int row, int col);
    // The attributes (curses A_ attributes, A_ALTCHARSET among them) and colour pair of
    // the characters that follow; nothing is written when they are the current ones.
    void attributes(unsigned attrs, short pair);
    void text(const std::string& bytes) { buf_ += bytes; }
    // Writes what was gathered to standard output.
    void flush();
    // Whether writing the terminal's last cell would scroll it (automatic margins without
    // the delayed wrap).
    bool last_cell_scrolls() const { return last_cell_scrolls_; }
    // The attributes are no longer known (curses wrote the screen itself).
    void forget_attributes() { known_ = false; }

private:
    std::string buf_;
    const char* cup_ = nullptr;
    const char* clear_ = nullptr;
    bool ansi_cup_ = false;
    bool last_cell_scrolls_ = false;
    bool known_ = false;
    unsigned attrs_ = 0;
    short pair_ = 0;
};
