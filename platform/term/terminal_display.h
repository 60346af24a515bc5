// The terminal display: ncursesw in raw mode shows the active video page with code page
// 437 glyphs and the PC's 16 colours, places and shapes the cursor, and turns the
// terminal's key sequences into BIOS words.
#pragma once

#include "pc/pc.h"
#include "term/term_output.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class term_terminal_display : public pc_display {
public:
    // keep_cursor_shape: the cursor shape the program leaves stays on the terminal after
    // it ends (the cursor tool); otherwise the terminal's own cursor style comes back.
    explicit term_terminal_display(std::string program_name, bool keep_cursor_shape = false);
    // Takes the terminal: raw mode, colours, first picture. Ends the program with a
    // message and status 2 when TERM names no known terminal or the terminal is smaller
    // than the screen.
    void open();
    uint16_t wait_key() override;
    bool peek_key(uint16_t* key) override;
    void changed() override;
    void bell() override;
    void sleep_ms(int ms) override;
    void suspend() override;
    void resume() override;
    void finish() override;

private:
    [[noreturn]] void config_error(const std::string& what);
    // Brings the terminal up to date with the screen; does nothing when it is.
    void draw();
    // draw() once a change has waited for redraw_interval; now in microseconds.
    void draw_if_due(long long now);
    // The screen as plain text on the terminal's normal screen, after the program.
    void write_last_screen(const pc_screen_view& v);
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

    static constexpr uint32_t kNothingShown = 0xFFFFFFFF;
    // Unchanged cells between two changed ones that are written again rather than jumped.
    static constexpr int kRefillCells = 6;

    std::string name_;
    bool keep_cursor_shape_ = false;
    bool has_alt_screen_ = false;
    bool open_ = false, suspended_ = false;
    bool drawn_once_ = false;  // the first picture has been shown
    bool size_ok_ = true;      // false while the notice of a too small terminal stands
    uint64_t drawn_generation_ = 0;
    long long partial_since_ms_ = 0;
    long long pending_since_us_ = -1;  // when the oldest change not yet drawn was made
    long long last_poll_us_ = -1000000;
    // What the terminal was last given: character | attribute << 8 a cell, row-major.
    std::vector<uint32_t> shown_;
    term_output out_;
    int shown_rows_ = 0;
    int cursor_style_ = -1;  // last DECSCUSR style sent; -1 none yet
    bool has_cursor_style_ = false;
    bool has_colours_ = false;
    bool wide_colours_ = false;
    unsigned char pairs_made_[256 / 8 + 1] = {};
    wchar_t glyph_[256] = {};
    std::string glyph_bytes_[256];    // glyph_ as the terminal is sent it
    unsigned glyph_attrs_[256] = {};  // A_ALTCHARSET for a line-drawing character
    std::string in_;
    std::deque<uint16_t> keys_;
};
