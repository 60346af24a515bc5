// The video adapter: text modes and their geometry, video memory, the cursor and the
// INT 10h services the system's screen code calls.
#include "pc/pc_machine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// Until pc_reset() fills the mode list, pc_find_mode() finds nothing and a set-mode call changes
// nothing.
pc_machine pc_m;

namespace {

// Number, rows, columns, mono. pc_reset() falls back to mode 3 or 7 and uses the result without a
// null test, so both must stay in this table.
const pc_text_mode standard_modes[] = {
    {0x00, 25, 40, false}, {0x01, 25, 40, false}, {0x02, 25, 80, false},
    {0x03, 25, 80, false}, {0x07, 25, 80, true},
};

// What the BIOS writes to the CGA mode-control register for a mode (bit 3 video enable,
// bit 5 blink, bit 0 80 columns, bit 2 black and white).
uint8_t mode_control_value(const pc_text_mode& m) {
    switch (m.mode) {
    case 0x00: return 0x2C;
    case 0x01: return 0x28;
    case 0x02: return 0x2D;
    default: return 0x29;
    }
}

// Low byte first, as the 8086 stores a word.
void bda_word(uint16_t off, uint16_t v) {
    pc_m.bda[off] = uint8_t(v);
    pc_m.bda[off + 1] = uint8_t(v >> 8);
}

// Copies the cursor state into the bytes that pc_peekb() reads; call it after a change of cursor
// or active page. The copy goes one way: a value poked into these bytes moves nothing and is lost
// at the next call.
void bda_sync_cursor() {
    for (int p = 0; p < pc_max_pages; ++p) {
        // Two bytes a page, column first: page 1 has its column at 52h and its row at 53h.
        pc_m.bda[0x50 + 2 * p] = pc_m.cursor[p].col;
        pc_m.bda[0x51 + 2 * p] = pc_m.cursor[p].row;
    }
    pc_m.bda[0x60] = pc_m.cursor_end;
    pc_m.bda[0x61] = pc_m.cursor_start;
    pc_m.bda[0x62] = pc_m.active_page;
    // Start of the active page within video memory: page 2 of an 80x25 mode gives 2 * 4096 = 8192.
    bda_word(0x4E, uint16_t(pc_m.active_page * pc_page_bytes(pc_m.mode)));
}

// A site's extended mode named by QZ_VGA: the BIOS knows the mode it will be asked for.
void add_mode_from_environment() {
    pc_text_mode m{};
    if (pc_parse_wide_mode(std::getenv("QZ_VGA"), &m)) pc_add_text_mode(m);
}

// A field of digits in the base, at most max_digits of them; false for anything else.
bool digits_field(const std::string& f, int base, size_t max_digits, long* out) {
    // The size limit also keeps strtol() in range: the longest field allowed, 8 decimal digits,
    // fits a 32-bit long.
    if (f.empty() || f.size() > max_digits) return false;
    for (char c : f)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c))
                         : std::isdigit(static_cast<unsigned char>(c))))
            return false;
    *out = std::strtol(f.c_str(), nullptr, base);
    return true;
}

// A mode read from QZ_VGA is never mono, so the mono adapter refuses it.
bool adapter_supports(const pc_text_mode& m) {
    switch (pc_m.cfg.adapter) {
    case pc_adapter::mono: return m.mono;
    case pc_adapter::cga: return !m.mono && m.mode <= 3;
    case pc_adapter::vga: return true;
    }
    return false;
}

// No range check here: the page must already be below pc_page_count() for the current mode.
uint8_t* page_base(int page) {
    return pc_visible_memory() + size_t(page) * pc_page_bytes(pc_m.mode);
}

// Two bytes a cell: in 80 columns, row 2, column 5 lies (2 * 80 + 5) * 2 = 330 bytes into the
// page.
uint8_t* cell(int page, int row, int col) {
    return page_base(page) + (size_t(row) * pc_m.mode.cols + col) * 2;
}

// Scrolls the rectangle top..bottom x left..right of the active page by n lines (up when
// n > 0, down when n < 0); n = 0, or more lines than the rectangle has, blanks it.
void scroll(int n, uint8_t attr, int top, int left, int bottom, int right) {
    // Corners beyond the screen are clipped, so 255 reaches the last row or column. If nothing is
    // left after that, the call changes nothing.
    bottom = std::min(bottom, pc_m.mode.rows - 1);
    right = std::min(right, pc_m.mode.cols - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1, width = right - left + 1;
    int page = pc_m.active_page;
    auto blank = [&](int r) {
        for (int c = left; c <= right; ++c) {
            uint8_t* p = cell(page, r, c);
            p[0] = ' ';
            p[1] = attr;
        }
    };
    if (n == 0 || std::abs(n) >= height) {
        for (int r = top; r <= bottom; ++r) blank(r);
    } else if (n > 0) {
        // Runs from the top down so that a row is read before it is overwritten. With rows 0 to 24
        // and n = 1, rows 0 to 23 take rows 1 to 24 and row 24 is blanked. Cells left and right of
        // the rectangle stay.
        for (int r = top; r + n <= bottom; ++r)
            std::memmove(cell(page, r, left), cell(page, r + n, left), size_t(width) * 2);
        for (int r = bottom - n + 1; r <= bottom; ++r) blank(r);
    } else {
        n = -n;
        // The opposite order for the same reason: with rows 0 to 4 and n = 2, rows 4, 3, 2 take
        // rows 2, 1, 0, then rows 0 and 1 are blanked.
        for (int r = bottom; r - n >= top; --r)
            std::memmove(cell(page, r, left), cell(page, r - n, left), size_t(width) * 2);
        for (int r = top; r < top + n; ++r) blank(r);
    }
    pc_changed();
}

// Works on the cursor of the given page, which need not be the one on show; the page must be
// valid, as it indexes the cursor array.
void teletype(uint8_t ch, int page) {
    pc_cursor_pos& cur = pc_m.cursor[page];
    int rows = pc_m.mode.rows, cols = pc_m.mode.cols;
    auto line_feed = [&] {
        if (cur.row + 1 < rows) {
            ++cur.row;
        } else {
            // The new bottom line takes the attribute of the cell the cursor is on.
            uint8_t attr =
                cell(page, std::min<int>(cur.row, rows - 1), std::min<int>(cur.col, cols - 1))[1];
            // scroll() knows only the active page, so the target page takes its place for the
            // call.
            uint8_t saved = pc_m.active_page;
            pc_m.active_page = uint8_t(page);
            scroll(1, attr, 0, 0, rows - 1, cols - 1);
            pc_m.active_page = saved;
        }
    };
    switch (ch) {
    case 7:  // the bell: the picture does not change, the display sounds it
        if (pc_m.display) pc_m.display->bell();
        break;
    case 8:
        if (cur.col > 0) --cur.col;
        break;
    case 10: line_feed(); break;
    case 13: cur.col = 0; break;
    default:
        // Only the character byte is written, so the cell keeps its attribute. INT 10h 02h accepts
        // positions off the screen; for those nothing is drawn.
        if (cur.row < rows && cur.col < cols) cell(page, cur.row, cur.col)[0] = ch;
        if (cur.col + 1 < cols) {
            ++cur.col;
        } else {
            // The wrap comes at once, not with the next character: a character in the bottom right
            // cell already scrolls the page.
            cur.col = 0;
            line_feed();
        }
    }
    bda_sync_cursor();
    pc_changed();
}

}  // namespace

// 80x25 needs 4000 bytes and takes 4096; 132x43 needs 11352 and takes 12288.
size_t pc_page_bytes(const pc_text_mode& m) {
    size_t bytes = size_t(m.rows) * m.cols * 2;
    return (bytes + 2047) / 2048 * 2048;
}

// 80x25 gives 32768 / 4096 = 8 pages, 132x43 gives 2. 40x25 would give 16 but is held to 8, the
// size of the cursor array.
int pc_page_count(const pc_text_mode& m) {
    size_t n = pc_video_segment_bytes / pc_page_bytes(m);
    return int(std::clamp<size_t>(n, 1, pc_max_pages));
}

// With the shadow buffer on, the segments that pc_video_ptr() hands out are not the memory shown.
uint8_t* pc_visible_memory() {
    if (pc_m.cfg.shadow_buffer) return pc_m.shadow.data();
    return pc_m.mode.mono ? pc_m.seg_b000.data() : pc_m.seg_b800.data();
}

// Call it after the change is complete, since the display may draw from within changed().
void pc_changed() {
    ++pc_m.generation;
    if (pc_m.display) pc_m.display->changed();
}

void pc_apply_mode(const pc_text_mode& m) {
    // Comes first: pc_visible_memory() and bda_sync_cursor() below both read the current mode to
    // pick the segment and the page size.
    pc_m.mode = m;
    uint8_t* mem = pc_visible_memory();
    // Clears the whole segment, not just the first page, so a later page switch shows no old text.
    for (size_t i = 0; i < pc_video_segment_bytes; i += 2) {
        mem[i] = ' ';
        mem[i + 1] = 0x07;
    }
    pc_m.active_page = 0;
    pc_m.cursor.fill(pc_cursor_pos{});
    pc_m.cursor_start = m.mono ? 11 : 6;
    pc_m.cursor_end = m.mono ? 12 : 7;
    pc_m.mode_control = mode_control_value(m);
    pc_m.bda[0x49] = m.mode;
    bda_word(0x4A, uint16_t(m.cols));
    bda_word(0x4C, uint16_t(pc_page_bytes(m)));
    bda_word(0x63, m.mono ? 0x3B4 : 0x3D4);
    pc_m.bda[0x65] = pc_m.mode_control;
    pc_m.bda[0x66] = 0x30;
    // Stored as rows - 1, so 25 rows give 24; the text console adds the 1 back.
    pc_m.bda[0x84] = uint8_t(m.rows - 1);
    pc_m.bda[0x85] = pc_m.cfg.adapter == pc_adapter::vga ? 16 : 8;
    bda_sync_cursor();
    pc_changed();
}

void pc_add_text_mode(const pc_text_mode& m) {
    // At least one whole page must fit the segment, or cell() would reach past its end.
    if (m.rows < 1 || m.cols < 1 || size_t(m.rows) * m.cols * 2 > pc_video_segment_bytes) return;
    for (auto& known : pc_m.modes) {
        if (known.mode == m.mode) {
            // A known number is redefined in place, so the list never holds two modes with one
            // number.
            known = m;
            return;
        }
    }
    pc_m.modes.push_back(m);
}

bool pc_parse_wide_mode(const char* value, pc_text_mode* mode) {
    constexpr size_t min_chars = 7, max_chars = 15, field_chars = 8;
    if (!value) return false;
    const std::string s(value);
    if (s.size() < min_chars || s.size() > max_chars) return false;
    const size_t c1 = s.find(','), c2 = c1 == std::string::npos ? c1 : s.find(',', c1 + 1);
    // Exactly two commas are accepted.
    if (c2 == std::string::npos || s.find(',', c2 + 1) != std::string::npos) return false;
    const std::string f1 = s.substr(0, c1), f2 = s.substr(c1 + 1, c2 - c1 - 1),
                      f3 = s.substr(c2 + 1);
    long number = 0, rows = 0, cols = 0;
    if (f1.size() > field_chars || f2.size() > field_chars || f3.size() > field_chars) return false;
    // Leading zeros aside, a BIOS mode number is one byte.
    const size_t zeros = std::min(f1.find_first_not_of('0'), f1.size() - 1);
    if (!digits_field(f1.substr(zeros), 16, 2, &number)) return false;
    if (!digits_field(f2, 10, field_chars, &rows) || !digits_field(f3, 10, field_chars, &cols))
        return false;
    // 132 by 43 needs 11352 bytes and passes; 200 by 100 would need 40000 and is refused. The
    // result is written only after this last test.
    if (rows < 1 || cols < 1 || size_t(rows) * size_t(cols) * 2 > pc_video_segment_bytes)
        return false;
    *mode = pc_text_mode{uint8_t(number), int(rows), int(cols), false};
    return true;
}

// The pointer leads into the mode list, so adding a mode or resetting can invalidate it; copy what
// must last.
const pc_text_mode* pc_find_mode(uint8_t mode) {
    for (const auto& m : pc_m.modes)
        if (m.mode == mode) return &m;
    return nullptr;
}

void pc_reset(const pc_config& cfg) {
    // The display is the one thing carried over the wipe. cfg must not refer to pc_m.cfg, which is
    // cleared before it is read.
    pc_display* display = pc_m.display;
    pc_m = pc_machine{};
    pc_m.display = display;
    pc_m.cfg = cfg;
    pc_m.modes.assign(std::begin(standard_modes), std::end(standard_modes));
    // After the standard modes, so that the site's mode can replace one of them or join the list.
    add_mode_from_environment();
    // The equipment word tells the initial video type (bits 4-5: 10b colour 80x25, 11b mono).
    pc_m.bda[0x10] = cfg.adapter == pc_adapter::mono ? 0x30 : 0x20;
    uint8_t start = cfg.adapter == pc_adapter::mono ? 7 : cfg.start_mode;
    const pc_text_mode* m = pc_find_mode(start);
    // A start mode that is unknown or not offered by the adapter gives way to a standard one: a
    // CGA asked for 54h starts in mode 3.
    if (!m || !adapter_supports(*m)) m = pc_find_mode(cfg.adapter == pc_adapter::mono ? 7 : 3);
    pc_apply_mode(*m);
}

void pc_int10(pc_regs& r) {
    const pc_text_mode& mode = pc_m.mode;
    int pages = pc_page_count(mode);
    auto page_ok = [&](int p) { return p >= 0 && p < pages; };
    switch (r.ah()) {
    case 0x00: {
        const pc_text_mode* m = pc_find_mode(r.al());
        if (m && adapter_supports(*m)) pc_apply_mode(*m);
        break;
    }
    case 0x01:
        pc_m.cursor_start = r.ch();
        pc_m.cursor_end = r.cl();
        bda_sync_cursor();
        pc_changed();
        break;
    case 0x02:
        if (!page_ok(r.bh())) break;
        // Row and column are stored unchecked; the functions that touch memory test them against
        // the mode first.
        pc_m.cursor[r.bh()] = pc_cursor_pos{r.dh(), r.dl()};
        bda_sync_cursor();
        pc_changed();
        break;
    case 0x03: {
        // Reading falls back to the active page for a bad page number, while setting the cursor
        // ignores the call.
        int p = page_ok(r.bh()) ? r.bh() : pc_m.active_page;
        r.set_dh(pc_m.cursor[p].row);
        r.set_dl(pc_m.cursor[p].col);
        r.set_ch(pc_m.cursor_start);
        r.set_cl(pc_m.cursor_end);
        break;
    }
    case 0x05:
        if (!page_ok(r.al())) break;
        // Only the page on show changes; the text and cursor of the others stay as they were.
        pc_m.active_page = r.al();
        bda_sync_cursor();
        pc_changed();
        break;
    case 0x06:
    case 0x07: {
        int n = r.al();
        // BH is the attribute for the blanked lines here, not a page. A count of 0 blanks the
        // window for both functions.
        scroll(r.ah() == 0x06 ? n : -n, r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
        break;
    }
    case 0x08: {
        int p = page_ok(r.bh()) ? r.bh() : pc_m.active_page;
        const pc_cursor_pos& c = pc_m.cursor[p];
        if (c.row < mode.rows && c.col < mode.cols) {
            const uint8_t* q = cell(p, c.row, c.col);
            r.set_al(q[0]);
            r.set_ah(q[1]);
        } else {
            r.set_al(' ');
            r.set_ah(0x07);
        }
        break;
    }
    case 0x09: {
        if (!page_ok(r.bh())) break;
        const pc_cursor_pos& c = pc_m.cursor[r.bh()];
        if (c.row >= mode.rows || c.col >= mode.cols) break;
        // The run of cells goes on across line ends but stops at the end of the page.
        size_t first = size_t(c.row) * mode.cols + c.col;
        // With the cursor at row 24, column 70 of 80x25, first is 1990; a count of 20 would end at
        // 2010 and is cut to 2000. The cursor does not move.
        size_t last = std::min(first + r.cx, size_t(mode.rows) * mode.cols);
        uint8_t* base = page_base(r.bh());
        for (size_t i = first; i < last; ++i) {
            base[i * 2] = r.al();
            base[i * 2 + 1] = r.bl();
        }
        pc_changed();
        break;
    }
    case 0x0E: teletype(r.al(), page_ok(r.bh()) ? r.bh() : pc_m.active_page); break;
    case 0x0F:
        r.set_al(mode.mode);
        r.set_ah(uint8_t(mode.cols));
        r.set_bh(pc_m.active_page);
        break;
    case 0x12:
        // A caller recognises the missing answer by BL still holding 10h.
        if (r.bl() != 0x10 || pc_m.cfg.adapter == pc_adapter::cga) break;
        r.set_bh(mode.mono ? 1 : 0);  // colour or monochrome addressing
        r.set_bl(3);                  // 256 KiB of video memory
        r.set_ch(0);                  // feature bits
        r.set_cl(9);                  // switch settings of a colour display
        break;
    case 0xFE:
        // Without a shadow buffer the caller's own pointer comes back unchanged.
        if (pc_m.cfg.shadow_buffer) r.es_di = page_base(pc_m.active_page);
        break;
    default: break;
    }
}

uint8_t* pc_video_ptr(uint16_t segment, uint16_t offset) {
    if (offset >= pc_video_segment_bytes) return nullptr;
    if (segment == 0xB800) return pc_m.seg_b800.data() + offset;
    if (segment == 0xB000) return pc_m.seg_b000.data() + offset;
    return nullptr;
}

pc_screen_view pc_view() {
    pc_screen_view v{};
    // Points at live memory, not a copy: later writes show through, but a new mode or page needs a
    // new view.
    v.cells = page_base(pc_m.active_page);
    v.rows = pc_m.mode.rows;
    v.cols = pc_m.mode.cols;
    v.cursor_row = pc_m.cursor[pc_m.active_page].row;
    v.cursor_col = pc_m.cursor[pc_m.active_page].col;
    v.cursor_start = pc_m.cursor_start;
    v.cursor_end = pc_m.cursor_end;
    // Bit 5 alone hides the cursor. Otherwise the low five bits decide: 6 and 7 show it, 8 and 7
    // hide it.
    v.cursor_hidden =
        (pc_m.cursor_start & 0x20) || (pc_m.cursor_start & 0x1F) > (pc_m.cursor_end & 0x1F);
    v.video_enabled = (pc_m.mode_control & 0x08) != 0;
    v.mode = pc_m.mode.mode;
    return v;
}

uint64_t pc_generation() { return pc_m.generation; }

void pc_touch() { pc_changed(); }

void pc_busy() {
    // The generation is not raised, so a display that compares it sees only real changes.
    if (pc_m.display) pc_m.display->changed();
}

pc_regs pc_int10_call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    // es_di starts as null, so an FEh request made this way returns null when no shadow buffer is
    // on.
    pc_regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc_int10(r);
    return r;
}
