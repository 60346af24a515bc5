// The emulated PC: video adapter and its memory, the video and keyboard BIOS, the CGA ports
// and the BIOS data area, as the system's screen code expects to find them.
//
// Nothing here draws on a real terminal. A display backend (platform/term) registers itself
// with pc_set_display(); it shows the active page of video memory and supplies the keys.
// Without a display the keyboard is only what pc_key_push() put into the queue, and a read
// from an empty queue is a fatal error of the emulator (it would wait for ever).
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Registers of a BIOS call. The 8-bit halves are views of the 16-bit registers, as on the
// real machine. es_di carries a far address as a host pointer (the multitasker's video
// buffer request passes and returns one).
struct pc_regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    void* es_di = nullptr;
    bool zf = false;  // zero flag on return (INT 16h 01h: set when no key waits)

    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t al() const { return uint8_t(ax); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t bl() const { return uint8_t(bx); }
    uint8_t ch() const { return uint8_t(cx >> 8); }
    uint8_t cl() const { return uint8_t(cx); }
    uint8_t dh() const { return uint8_t(dx >> 8); }
    uint8_t dl() const { return uint8_t(dx); }
    void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
};

// INT 10h, video BIOS. Functions: 00h set mode (clears the screen), 01h set cursor type
// (CH start, CL end; bit 5 of CH or start > end hides it), 02h set cursor position (BH page,
// DH row, DL column, from 0), 03h get cursor position and type, 05h select active page,
// 06h/07h scroll window up/down, 08h read character and attribute at cursor, 09h write
// character and attribute, 0Eh teletype output (bell, backspace, CR, LF, scrolling),
// 0Fh get mode (AL mode, AH columns, BH page), 12h BL=10h EGA information (answered
// unless the adapter is a plain CGA), FEh multitasker video buffer (answered only when a
// shadow buffer is switched on). Unknown functions leave the registers as they were.
void pc_int10(pc_regs& r);
// The same call with the four general registers given and the answer returned.
pc_regs pc_int10_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0);

// INT 16h, keyboard BIOS. 00h: wait for a key, AX = scan code << 8 | ASCII. 01h: ZF clear and
// AX = the waiting key (not removed) when one waits, ZF set otherwise.
void pc_int16(pc_regs& r);

// Port I/O. 3DAh (CGA status, read): bit 0 display enable, bit 3 vertical retrace; the
// retrace bit really toggles as the port is read, so a wait loop ends. 3D8h (CGA mode
// control, write): the last value is kept (bit 3 video enable). Other ports read 0xFF.
uint8_t pc_inp(uint16_t port);
void pc_outp(uint16_t port, uint8_t value);

// Byte access to real-mode memory: the BIOS data area (0040h:0065h, the mode-control
// copy; 0040h:0049h mode; 0040h:004Ah columns; 0040h:0084h rows - 1) and video memory.
uint8_t pc_peekb(uint16_t segment, uint16_t offset);
void pc_pokeb(uint16_t segment, uint16_t offset, uint8_t value);

// Host address of segment:offset for the two video memory segments (B800h colour, B000h
// monochrome; 32 KiB each, enough for every page of every text mode), else nullptr.
uint8_t* pc_video_ptr(uint16_t segment, uint16_t offset = 0);
constexpr size_t pc_video_segment_bytes = 0x8000;

// ---------------------------------------------------------------------------------------
// The adapter.

struct pc_text_mode {
    uint8_t mode;  // BIOS mode number
    int rows, cols;
    bool mono;  // true: memory at B000h, monochrome cursor (lines 11-12 normal)
};

// The standard text modes 0, 1 (40x25), 2, 3 (80x25) and 7 (80x25 mono) are always known.
// A site's extended text mode (e.g. 54h: 43 rows of 132 columns) is added here; QZ_VGA
// names it to the viewer, and pc_reset() reads the same variable so both agree.
void pc_add_text_mode(const pc_text_mode& m);

// The site's wide text mode as QZ_VGA names it: "<mode in hexadecimal>,<rows>,<columns>",
// e.g. "54,43,132". The one reading of the variable, for the adapter that offers the mode
// and for the screen code that asks for it, so that the two cannot disagree. Only a value
// of more than 6 characters names a mode; letters in either case; at most 15 characters
// in three fields of at most 8 characters each; the mode a BIOS mode number (two
// hexadecimal digits at most), rows and columns decimal numbers whose screen fits a video
// segment. False, and *mode unchanged, when the value names no mode.
bool pc_parse_wide_mode(const char* value, pc_text_mode* mode);
const pc_text_mode* pc_find_mode(uint8_t mode);  // nullptr for an unknown mode

enum class pc_adapter { vga, cga, mono };

struct pc_config {
    pc_adapter adapter = pc_adapter::vga;  // cga: no EGA BIOS answer; retrace matters
    uint8_t start_mode = 3;                // the mode found at program start
    bool shadow_buffer = false;            // a multitasker answers the FEh request
};

// Puts the machine into its power-on state for cfg: memory cleared, start mode set, cursor
// at 0,0 of every page with the normal shape of the mode, keyboard queue empty.
// Called once at start by the display layer, and by every test that needs a fresh PC.
void pc_reset(const pc_config& cfg = pc_config{});

// What a display needs to show the screen.
struct pc_screen_view {
    const uint8_t* cells;  // row-major, 2 bytes a cell (CP437 character, attribute)
    int rows, cols;
    int cursor_row, cursor_col;        // from 0
    uint8_t cursor_start, cursor_end;  // scan lines as the BIOS holds them
    bool cursor_hidden;                // start line has bit 5 set, or start > end
    bool video_enabled;                // false while 3D8h bit 3 is cleared (CGA blanking)
    uint8_t mode;
};
// The active page of the current mode. With a shadow buffer on, the multitasker's buffer
// is what the user sees.
pc_screen_view pc_view();

// Counts every change of video memory, cursor or mode; a display compares it with the
// value it last drew to know whether to draw again.
uint64_t pc_generation();
// Marks the screen as changed. Code that writes video memory through a host pointer (the
// screen library's block copies) calls this after the write.
void pc_touch();

// ---------------------------------------------------------------------------------------
// Keyboard and the display backend.

// A key in the BIOS keyboard queue: scan code << 8 | ASCII (extended keys: ASCII 0).
void pc_key_push(uint16_t bios_word);

// Scan codes of the keys the system reads (the ASCII byte is 0 for all of these).
enum pc_scan : uint8_t {
    pc_scan_f1 = 0x3B,
    pc_scan_f2,
    pc_scan_f3,
    pc_scan_f4,
    pc_scan_f5,
    pc_scan_f6,
    pc_scan_f7,
    pc_scan_f8,
    pc_scan_f9,
    pc_scan_f10,
    pc_scan_home = 0x47,
    pc_scan_up = 0x48,
    pc_scan_pgup = 0x49,
    pc_scan_left = 0x4B,
    pc_scan_right = 0x4D,
    pc_scan_end = 0x4F,
    pc_scan_down = 0x50,
    pc_scan_pgdn = 0x51,
    pc_scan_ins = 0x52,
    pc_scan_del = 0x53,
    pc_scan_shift_tab = 0x0F,
    pc_scan_ctrl_pgdn = 0x76,
    pc_scan_ctrl_pgup = 0x84,
    // Alt with a letter gives the letter key's scan code; Alt with a digit one of its own.
    pc_scan_alt_p = 0x19,
    pc_scan_alt_x = 0x2D,
    pc_scan_alt_1 = 0x78,
    pc_scan_alt_2,
    pc_scan_alt_3,
    pc_scan_alt_4,
    pc_scan_alt_5,
    pc_scan_alt_6,
    pc_scan_alt_7,
    pc_scan_alt_8,
    pc_scan_alt_9,
    pc_scan_alt_0,
};

// A display: shows video memory and produces keys. The PC calls it; it never calls back
// into the program.
class pc_display {
public:
    virtual ~pc_display() = default;
    // The program waits for a key: show the screen as it is now, then block for the next
    // key and return it as a BIOS word. The headless display takes it from its script.
    virtual uint16_t wait_key() = 0;
    // A non-blocking look: true and the key (not consumed) when one is ready.
    virtual bool peek_key(uint16_t* key) = 0;
    // Video memory changed during work; draw again when enough time has passed.
    virtual void changed() {}
    // The BIOS teletype was given the bell character (7): sound it. The picture does not
    // change.
    virtual void bell() {}
    // The program pauses for ms milliseconds (the display draws first).
    virtual void sleep_ms(int ms) = 0;
    // An external program takes the terminal, and gives it back.
    virtual void suspend() {}
    virtual void resume() {}
    // The program ends (normally, on a fatal error or on a signal): last screen, terminal
    // restored. Called once; safe to call again.
    virtual void finish() {}
};
void pc_set_display(pc_display* d);
pc_display* pc_get_display();

// Blocking and non-blocking key reads, the same as INT 16h 00h and 01h.
uint16_t pc_key_wait();
bool pc_key_waiting();

// A pause that lets the display draw; the system's "wait" loops call it while they poll.
void pc_sleep_ms(int ms);

// Long work is in progress (a database search): the display shows what changed since it
// last drew, at its bounded rate. A message written just before the work thus appears
// while the work runs, not after it.
void pc_busy();

// Called at every exit path of a program (exit, fatal error, signal) by the display layer's
// handlers; forwards to the display's finish() once.
void pc_finish();
