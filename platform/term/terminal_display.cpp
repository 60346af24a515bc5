#include "term/terminal_display.h"

#include "term/cp437.h"
#include "term/key_decode.h"
#include "term/line_drawing.h"
#include "term/term_output.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>

#include <string>
#include <vector>

namespace {

// How long an ESC waits for the rest of a sequence before it counts as the Esc key.
constexpr int esc_timeout_ms = 40;
// While the program works without waiting for a key, a change reaches the terminal at
// most this long after it was made, and the screen is drawn at most this often.
constexpr long long redraw_interval_us = 50000;
// A look at the keyboard reads the terminal at most this often; a key typed meanwhile
// is seen by the next look that does.
constexpr long long poll_interval_us = 1000;

volatile sig_atomic_t window_resized = 0;

void on_resize(int) { window_resized = 1; }

long long now_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

long long now_ms() { return now_us() / 1000; }

// The same clock read at the resolution of the system's tick, at a fraction of the cost:
// enough to bound the redraws, which run at 50 ms, not for the millisecond of a poll.
long long now_coarse_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

// What a cell of a line-drawing character looks like in plain text, where the terminal's
// line-drawing set cannot be used (the last screen written out when the program ends).
char plain_line_drawing(char key) {
    switch (key) {
    case 'q': return '-';
    case 'x': return '|';
    case 'h':
    case 'a':
    case '0': return '#';
    case '-': return '^';
    case '.': return 'v';
    case '+': return '>';
    case ',': return '<';
    case '~': return 'o';
    case 'f': return '\'';
    case 'y': return '<';
    case 'z': return '>';
    case '{': return '*';
    case '}': return 'f';
    default: return '+';
    }
}

// The ASCII stand-in of a glyph of the control range that a locale without it cannot
// write; the note mark must stay a mark.
wchar_t plain_glyph(uint8_t code) {
    switch (code) {
    case 0x0D:
    case 0x0E: return L'*';  // the notes
    default: return L'?';
    }
}

// text broken at blanks into lines of at most `width` characters (a word longer than a
// line is cut); the blanks where it is broken are left out.
std::vector<std::string> wrapped_lines(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    width = std::max<size_t>(width, 1);
    size_t at = 0;
    while (at < text.size()) {
        size_t len = std::min(width, text.size() - at);
        if (at + len < text.size() && text[at + len] != ' ') {
            size_t blank = text.rfind(' ', at + len);
            if (blank != std::string::npos && blank > at) len = blank - at;
        }
        lines.push_back(text.substr(at, len));
        at += len;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return lines;
}

// Writes text to standard error broken at blanks into lines of at most `width`
// characters, so that a terminal of 80 columns shows every line whole.
void print_wrapped(const std::string& text, size_t width) {
    for (const std::string& line : wrapped_lines(text, width))
        std::fprintf(stderr, "%s\n", line.c_str());
}

// PC colour numbers (blue = 1, red = 4) to the terminal's (red = 1, blue = 4).
const short pc_to_ansi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Writes text from row `row` on, broken at blanks into lines of at most `cols`
// characters (a word longer than a line is cut); returns the row after the last line.
int put_wrapped(int row, const std::string& text, int cols) {
    for (const std::string& line : wrapped_lines(text, size_t(cols > 0 ? cols : 1))) {
        if (row >= LINES) break;
        mvaddnstr(row++, 0, line.c_str(), int(line.size()));
    }
    return row;
}

// A shape that reaches the top half of the cell is a block, else an underline.
bool cursor_is_block(const pc_screen_view& v) {
    return int(v.cursor_end & 0x1F) - int(v.cursor_start & 0x1F) >= 3;
}

// DECSCUSR: 0 the terminal's own cursor, 2 steady block, 4 steady underline.
void send_cursor_style(int style) {
    std::printf("\033[%d q", style);
    std::fflush(stdout);
}

// Whether the first `used` bytes of in, dropped by the key decoding, were one whole
// character (not an unknown escape sequence or a stray byte).
bool typed_untypable_char(const std::string& in, size_t used) {
    char32_t c = 0;
    int n = term_utf8_decode(reinterpret_cast<const unsigned char*>(in.data()), in.size(), &c);
    return n > 1 && size_t(n) == used;
}

}  // namespace

term_terminal_display::term_terminal_display(std::string program_name, bool keep_cursor_shape)
    : name_(std::move(program_name)), keep_cursor_shape_(keep_cursor_shape) {}

void term_terminal_display::config_error(const std::string& what) {
    print_wrapped(name_ + ": " + what, 79);
    std::exit(2);
}

void term_terminal_display::open() {
    std::setlocale(LC_ALL, "");
    // Curses would stop the program itself, with a bare message that names neither the
    // program nor the cure, when it finds no description of the terminal.
    const char* type = std::getenv("TERM");
    if (!type || !*type)
        config_error(
            "TERM is not set. Set it to the type of this terminal (for example xterm-256color) "
            "and start the program again.");
    std::string shown;
    for (const char* p = type; *p && shown.size() < 40; ++p)
        shown += std::isprint((unsigned char)*p) ? *p : '?';
    if (!newterm(nullptr, stdout, stdin)) {
        config_error(
            "the terminal type \"" + shown +
            "\" that TERM names is not known here. Set TERM to the "
            "type of this terminal (for example xterm-256color) and start the program again.");
    }
    if (!out_.open()) {
        // A terminal that cannot place its cursor cannot show a screen of this kind.
        endwin();
        config_error(
            "the terminal type \"" + shown +
            "\" that TERM names cannot place the cursor. "
            "Set TERM to the type of this terminal (for example xterm-256color) and start the "
            "program again.");
    }
    open_ = true;
    raw();  // Ctrl-C, Ctrl-S and the like arrive as keys
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Keys are read by this display, not by curses: a redraw must not look at the input
    // between lines (a poll each line, and the output flushed in pieces whenever a key
    // waits), which costs more than the redraw itself.
    typeahead(-1);
    has_colours_ = has_colors();
    if (has_colours_) {
        start_color();
        wide_colours_ = COLORS >= 16 && COLOR_PAIRS > 256;
    }
    choose_glyphs();
    // The first refresh takes the terminal's alternate screen and clears it; from then on
    // the screen is drawn through out_.
    clearok(curscr, TRUE);
    refresh();
    const char* ss = tigetstr(const_cast<char*>("Ss"));
    // tmux takes the cursor-style control from its panes whatever TERM says inside
    // (its default TERM, "screen", does not list it) and passes it on to the outer terminal.
    const char* in_tmux = std::getenv("TMUX");
    has_cursor_style_ = (ss && ss != reinterpret_cast<const char*>(-1)) || (in_tmux && *in_tmux);
    const char* smcup = tigetstr(const_cast<char*>("smcup"));
    has_alt_screen_ = smcup && smcup != reinterpret_cast<const char*>(-1) && *smcup;
    struct sigaction sa {};
    sa.sa_handler = on_resize;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    draw();
}

bool term_terminal_display::check_size(int rows, int cols) {
    if (LINES >= rows && COLS >= cols) return true;
    int have_rows = LINES, have_cols = COLS;
    char what[200];
    std::snprintf(
        what, sizeof what,
        "the terminal has %d rows of %d columns; this screen needs %d rows of %d columns.",
        have_rows, have_cols, rows, cols);
    if (!drawn_once_) {
        // Too small from the start: nothing has happened yet, so the program stops, as
        // for any other configuration found wrong at start.
        finish();
        print_wrapped(
            name_ + ": " + what + " Make the terminal window larger and start the program again.",
            79);
        std::exit(2);
    }
    // The window shrank, or the program switched to a larger text mode, while it runs:
    // stopping now would lose the user's work, so the notice stands in for the screen
    // until the window is large enough; keys go on reaching the program meanwhile.
    erase();
    clearok(curscr, TRUE);  // the terminal shows cells curses did not write
    shown_.clear();
    attrset(A_NORMAL);
    // However narrow the window, the whole notice shows: it is broken into lines.
    int row = put_wrapped(0, name_ + ": " + what, COLS);
    put_wrapped(row + 1, "Make the terminal window larger to go on.", COLS);
    curs_set(0);
    size_ok_ = false;
    refresh();
    out_.forget_attributes();
    return false;
}

void term_terminal_display::choose_glyphs() {
    const char* codeset = nl_langinfo(CODESET);
    bool utf8 = codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
    for (int code = 0; code < 256; ++code) {
        wchar_t wc = wchar_t(term_cp437_unicode(uint8_t(code)));
        glyph_[code] = wc;
        glyph_attrs_[code] = 0;
        if (utf8) continue;
        // The line-drawing set is known only once the terminal is open (curses fills it
        // from the terminal's description, with plain ASCII where the terminal has none).
        if (char key = term_cp437_line_drawing(uint8_t(code))) {
            chtype acs = NCURSES_ACS(key);
            glyph_[code] = wchar_t(acs & A_CHARTEXT);
            glyph_attrs_[code] = unsigned(acs & A_ATTRIBUTES);
            continue;
        }
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        if (std::wcrtomb(bytes, wc, &state) == static_cast<size_t>(-1))
            glyph_[code] = plain_glyph(uint8_t(code));
    }
    for (int code = 0; code < 256; ++code) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        size_t n = std::wcrtomb(bytes, glyph_[code], &state);
        glyph_bytes_[code] =
            n == static_cast<size_t>(-1) ? std::string("?") : std::string(bytes, n);
    }
}

short term_terminal_display::colour_pair(uint8_t attr, unsigned* extra) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;  // bit 7 shows as a bright background
    *extra = 0;
    if (!has_colours_) {
        if (bg & 7) *extra |= A_REVERSE;
        if (fg & 8) *extra |= A_BOLD;
        return 0;
    }
    short f = pc_to_ansi[fg & 7], b = pc_to_ansi[bg & 7];
    short pair;
    if (wide_colours_) {
        if (fg & 8) f = short(f + 8);
        if (bg & 8) b = short(b + 8);
        pair = short(1 + f + 16 * b);
    } else {
        if (fg & 8) *extra |= A_BOLD;
        pair = short(1 + f + 8 * b);
    }
    // With 16 colours the pairs run from 1 to 256 (bright white on bright white).
    if (pair <= 256 && pair < COLOR_PAIRS && !(pairs_made_[pair / 8] & (1 << (pair % 8)))) {
        init_pair(pair, f, b);
        pairs_made_[pair / 8] |= uint8_t(1 << (pair % 8));
    }
    return pair;
}

void term_terminal_display::apply_cursor_shape(const pc_screen_view& v) {
    bool inside = v.cursor_row < v.rows && v.cursor_col < v.cols;
    if (v.cursor_hidden || !inside) {
        curs_set(0);
        return;
    }
    bool block = cursor_is_block(v);
    if (has_cursor_style_) {
        curs_set(1);
        int style = block ? 2 : 4;
        if (style != cursor_style_) {
            send_cursor_style(style);
            cursor_style_ = style;
        }
    } else {
        curs_set(block ? 2 : 1);
    }
}

void term_terminal_display::draw() {
    if (!open_ || suspended_) return;
    pending_since_us_ = -1;
    if (window_resized) {
        window_resized = 0;
        winsize ws{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            resizeterm(ws.ws_row, ws.ws_col);
        clearok(curscr, TRUE);
        shown_.clear();
    } else if (drawn_once_ && pc_generation() == drawn_generation_) {
        return;  // the terminal shows the screen as it is
    }
    pc_screen_view v = pc_view();
    if (!check_size(v.rows, v.cols)) {
        drawn_generation_ = pc_generation();
        return;
    }
    size_ok_ = true;
    const size_t cells = size_t(v.rows) * size_t(v.cols);
    if (shown_.size() != cells || shown_rows_ != v.rows) {
        // Another text mode, or a terminal drawn over: every cell is written again, and
        // what a larger mode showed beyond the new screen is cleared away.
        out_.blank_screen();
        shown_.assign(cells, kNothingShown);
        shown_rows_ = v.rows;
    }
    // Only the cells that differ from what the terminal was last given are written: a page
    // flip changes a part of the screen, and the rest costs nothing.
    int at_row = -1, at_col = -1;  // where the terminal's cursor stands after the last cell
    int at_attr = -1;              // the attribute byte of the last cell written
    auto put = [&](uint8_t ch, uint8_t attr) {
        unsigned extra = 0;
        short pair = colour_pair(attr, &extra);
        out_.attributes(extra | glyph_attrs_[ch], pair);
        out_.text(glyph_bytes_[ch]);
        at_attr = attr;
    };
    for (int r = 0; r < v.rows; ++r) {
        const uint8_t* row = v.cells + size_t(r) * v.cols * 2;
        uint32_t* seen = shown_.data() + size_t(r) * v.cols;
        for (int c = 0; c < v.cols; ++c) {
            uint8_t ch = v.video_enabled ? row[c * 2] : ' ';
            uint8_t attr = v.video_enabled ? row[c * 2 + 1] : 0;
            uint32_t cell = uint32_t(ch) | uint32_t(attr) << 8;
            if (seen[c] == cell) continue;
            if (r == LINES - 1 && c == COLS - 1 && out_.last_cell_scrolls()) continue;
            seen[c] = cell;
            if (r != at_row || c != at_col) {
                // A short run of unchanged cells in the attribute in use is written again:
                // fewer bytes than the jump over it.
                bool refill = r == at_row && c > at_col && c - at_col <= kRefillCells;
                for (int k = at_col; refill && k < c; ++k)
                    refill =
                        (seen[k] >> 8) == uint32_t(at_attr) && glyph_attrs_[seen[k] & 0xFF] == 0;
                if (refill) {
                    for (int k = at_col; k < c; ++k) put(uint8_t(seen[k]), uint8_t(seen[k] >> 8));
                } else {
                    out_.go_to(r, c);
                }
            }
            put(ch, attr);
            at_row = r;
            at_col = c + 1;
            if (at_col >= COLS) at_row = -1;  // a cell in the last column leaves the cursor unknown
        }
    }
    out_.flush();
    // Curses places the cursor, so that it knows where it stands when it writes to the
    // terminal itself (the notice of a small window, the end); a cursor off the screen is
    // hidden, and parked at the top left.
    const bool inside = v.cursor_row < v.rows && v.cursor_col < v.cols;
    mvcur(-1, -1, inside ? v.cursor_row : 0, inside ? v.cursor_col : 0);
    if (inside) move(v.cursor_row, v.cursor_col);
    apply_cursor_shape(v);
    drawn_once_ = true;
    drawn_generation_ = pc_generation();
}

void term_terminal_display::draw_if_due(long long now) {
    if (pc_generation() == drawn_generation_) return;
    if (pending_since_us_ < 0)
        pending_since_us_ = now;
    else if (now - pending_since_us_ >= redraw_interval_us)
        draw();
}

bool term_terminal_display::read_input(int timeout_ms) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int n = poll(&p, 1, timeout_ms);
    if (n <= 0) return true;  // timeout, or a signal (a resize) broke the wait
    unsigned char buf[256];
    ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    if (got == 0) return false;
    if (got < 0) return errno == EINTR || errno == EAGAIN;
    if (in_.empty()) partial_since_ms_ = now_ms();
    in_.append(reinterpret_cast<char*>(buf), size_t(got));
    return true;
}

void term_terminal_display::decode_input(bool timed_out) {
    while (!in_.empty()) {
        uint16_t k = 0;
        size_t used = 0;
        auto r = term_decode_key(reinterpret_cast<const unsigned char*>(in_.data()), in_.size(),
                                 !timed_out, &k, &used);
        if (r == term_decode_result::incomplete) return;
        if (r == term_decode_result::key)
            keys_.push_back(k);
        else if (typed_untypable_char(in_, used))
            beep();  // the keyboard cannot type it: dropped
        in_.erase(0, used);
        partial_since_ms_ = now_ms();
    }
}

void term_terminal_display::fill_keys(bool block) {
    for (;;) {
        decode_input(false);
        if (!keys_.empty()) return;
        int timeout = block ? 250 : 0;
        if (!in_.empty()) {
            long long left = partial_since_ms_ + esc_timeout_ms - now_ms();
            if (left <= 0) {
                decode_input(true);
                if (!keys_.empty() || !block) return;
                continue;
            }
            timeout = block ? int(left) : 0;
        }
        if (!read_input(timeout)) {
            finish();
            std::fprintf(stderr, "%s: the terminal has gone away\n", name_.c_str());
            std::exit(1);
        }
        if (window_resized) draw();
        if (!block && in_.empty()) return;
        if (!block) {
            decode_input(false);
            return;
        }
    }
}

uint16_t term_terminal_display::wait_key() {
    draw();
    fill_keys(true);
    uint16_t k = keys_.front();
    keys_.pop_front();
    return k;
}

bool term_terminal_display::peek_key(uint16_t* key) {
    // Work that looks at the keyboard between its steps (a load, a search, a print) looks
    // very often: the screen follows at its bounded rate, and the terminal is read at most
    // once a millisecond, which still sees an Esc at once.
    const long long now = now_us();
    draw_if_due(now);
    if (keys_.empty()) {
        if (now - last_poll_us_ < poll_interval_us) return false;
        last_poll_us_ = now;
        fill_keys(false);
    }
    if (keys_.empty()) return false;
    *key = keys_.front();
    return true;
}

void term_terminal_display::changed() {
    if (pc_generation() == drawn_generation_) return;
    draw_if_due(now_coarse_us());
}

void term_terminal_display::bell() {
    if (!open_ || suspended_) return;
    draw();  // what the bell is about shows as it sounds
    beep();
}

void term_terminal_display::sleep_ms(int ms) {
    draw();
    if (ms <= 0) return;
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

void term_terminal_display::suspend() {
    if (!open_ || suspended_) return;
    draw();
    if (has_cursor_style_) {
        send_cursor_style(0);
        cursor_style_ = -1;
    }
    endwin();
    suspended_ = true;
}

void term_terminal_display::resume() {
    if (!open_ || !suspended_) return;
    suspended_ = false;
    reset_prog_mode();
    erase();  // curses' own picture may still hold an old notice
    clearok(curscr, TRUE);
    refresh();
    out_.forget_attributes();
    shown_.clear();  // the external program wrote over the screen
    draw();
}

void term_terminal_display::write_last_screen(const pc_screen_view& v) {
    std::vector<std::string> rows;
    for (int r = 0; r < v.rows; ++r) {
        std::string line;
        size_t kept = 0;
        for (int c = 0; c < v.cols; ++c) {
            const uint8_t* cell = v.cells + (size_t(r) * v.cols + c) * 2;
            uint8_t ch = cell[0], attr = cell[1];
            // Text in its own background colour was never seen: it is left out.
            bool seen = v.video_enabled && (attr & 0x0F) != ((attr >> 4) & 0x0F);
            if (!seen || ch == ' ' || ch == 0) {
                line += ' ';
                continue;
            }
            if (glyph_attrs_[ch])
                line += plain_line_drawing(term_cp437_line_drawing(ch));
            else
                line += glyph_bytes_[ch];  // as the screen was drawn
            kept = line.size();
        }
        line.resize(kept);
        rows.push_back(line);
    }
    // The shell's prompt comes where the program left the cursor, as DOS's did, or below the
    // last text: a program that ends on a cleared screen leaves a cleared screen, never what
    // an external program or the shell had written there before it.
    size_t keep = rows.size();
    while (keep > 0 && rows[keep - 1].empty()) --keep;
    if (v.cursor_row >= 0 && size_t(v.cursor_row) > keep)
        keep = std::min(size_t(v.cursor_row), rows.size());
    rows.resize(keep);
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

void term_terminal_display::finish() {
    if (!open_) return;
    open_ = false;
    pc_screen_view v = pc_view();
    // The user's own cursor style comes back; only a program whose work is the cursor
    // shape leaves the shape it set, as the cursor tool does on the PC.
    if (has_cursor_style_) {
        int style = 0;
        if (keep_cursor_shape_ && !v.cursor_hidden) style = cursor_is_block(v) ? 2 : 4;
        send_cursor_style(style);
    }
    curs_set(1);
    endwin();
    // The terminal's alternate screen goes with the program; on the PC the last screen
    // stayed. It is written out again as text, and the shell's prompt comes below it.
    if (drawn_once_ && has_alt_screen_) write_last_screen(v);
}
