// The terminal display: ncursesw in raw mode shows the active video page with code page
// 437 glyphs and the PC's 16 colours, places and shapes the cursor, and turns the
// terminal's key sequences into BIOS words.
#pragma once

#include "pc/pc.h"

#include <cstdint>
#include <deque>
#include <string>

class term_terminal_display : public pc_display {
public:
    explicit term_terminal_display(std::string program_name);
    // Takes the terminal: raw mode, colours, first picture. Ends the program with a
    // message when the terminal is smaller than the screen.
    void open();
    uint16_t wait_key() override;
    bool peek_key(uint16_t* key) override;
    void changed() override;
    void sleep_ms(int ms) override;
    void suspend() override;
    void resume() override;
    void finish() override;

private:
    void draw();
    // True when the terminal can show rows x cols. Too small at the first picture: ends
    // the program with a message; later: shows a notice in place of the screen.
    bool check_size(int rows, int cols);
    void apply_cursor_shape(const pc_screen_view& v);
    short colour_pair(uint8_t attr, unsigned* extra);
    // How each code page 437 character is written in the terminal's locale (set at open):
    // its Unicode character where the locale writes UTF-8; elsewhere the terminal's own
    // line-drawing character for frames, rules, blocks and arrows, the character itself
    // when the locale has it, else "?".
    void choose_glyphs();
    // Reads what the terminal has sent within timeout_ms (-1: wait) into in_; false on
    // end of input.
    bool read_input(int timeout_ms);
    // Moves complete keys from in_ to keys_.
    void decode_input(bool timed_out);
    void fill_keys(bool block);

    std::string name_;
    bool open_ = false, suspended_ = false;
    bool drawn_once_ = false;  // the first picture has been shown
    bool size_ok_ = true;      // false while the notice of a too small terminal stands
    uint64_t drawn_generation_ = 0;
    long long last_draw_ms_ = 0;
    long long partial_since_ms_ = 0;
    int cursor_style_ = -1;  // last DECSCUSR style sent; -1 none yet
    bool has_cursor_style_ = false;
    bool wide_colours_ = false;
    unsigned char pairs_made_[256 / 8 + 1] = {};
    wchar_t glyph_[256] = {};
    unsigned glyph_attrs_[256] = {};  // A_ALTCHARSET for a line-drawing character
    std::string in_;
    std::deque<uint16_t> keys_;
};
