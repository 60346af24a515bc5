// The document viewer's shared state: the page buffers and the open container, the screen
// set-up's colours and modes, the printer settings, and the display state that lasts for
// the whole run.
//
// Plain structs, one instance each, with the values they have at program start; every
// part of the viewer reads and writes them directly. Tests put everything back with
// ResetViewerState().
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------------------------------
// Page buffers

constexpr int kPageBufferLines = 100;  // room of a buffer; a document page may fill 99
constexpr int kLineChars = 160;        // characters of a stored line, line-end bytes included
constexpr int kMaxPageLines = 99;      // a page that reaches its 100th stored line is refused
constexpr int kPageIndexEntries = 1700;
constexpr int kWorkLineChars = 254;  // characters of one header-test read

// Up to 100 lines of at most 160 characters, each NUL-terminated and stored as read (with
// its carriage return, line feed and form feed), and the number of lines in use. Lines
// beyond the count are empty strings.
struct PageBuffer {
    char line[kPageBufferLines][kLineChars + 1] = {};
    int16_t line_count = 0;
};

// The open document: its container, the pages and overlay in memory, the page index and the
// names of the document's notes.
struct ViewerDocument {
    PageBuffer page_lines;     // the page last read (ReadPage)
    PageBuffer overlay_lines;  // the form overlay; character 254 marks a masked position
    PageBuffer view_lines;     // the overlay with the page laid over it
    int16_t end_of_doc = 0;    // 1: the last ReadPage met the end of the container
    // Scratch line of the header test; SeekDocumentStart leaves the document's first line
    // (or the line after its header) in it. Page output may use it as scratch too.
    char work_line[kWorkLineChars + 2] = {};
    // The same first line, kept apart for the whole open document: the line every spool
    // file of the document starts with, whatever has used work_line since.
    char doc_first_line[kWorkLineChars + 2] = {};
    FILE* doc_fp = nullptr;  // the open container, raw bytes; nullptr when none is open

    // Where the disk was found (CheckOpticalDisk).
    char doc_drive[3] = {};    // letter and ":"
    char doc_volume[12] = {};  // the label as compared
    int16_t mount_window = 0;  // id of the open jukebox mount message window, 0 for none

    std::string overlay_path;  // full DOS path of the form overlay file
    FILE* overlay_fp = nullptr;

    int32_t total_pages = 0;  // pages of the open document
    int32_t cur_page = 0;     // page on screen, from 1
    // Entry k: stream position of the start of page k + 1; entry 0 is the first page after
    // the document header. Valid for entries 0 .. total_pages - 1.
    long page_index[kPageIndexEntries] = {};
    char note_file[12] = {};  // file part of the notes key of the open document
    int16_t notes_exist = 0;  // the open document has at least one note
};

// ---------------------------------------------------------------------------------------
// Screen set-up: colours and modes

struct ViewerScreen {
    int16_t bg_colour = 0;
    int16_t fg_colour = 7;
    uint8_t attr_window_text = 0;   // bg << 4 | 14, yellow text
    uint8_t attr_window_frame = 0;  // bg << 4 | 10, light green frame
    uint8_t attr_dialog_frame = 0;  // bg << 4 | 11, light cyan frame of the print dialogs
    uint8_t attr_alert_text = 0;    // bg << 4 | 14
    uint8_t attr_alert_frame = 0;   // bg << 4 | 4, red frame

    int16_t saved_video_mode = 0;  // restored when a text view ends
    int16_t normal_mode = 0, normal_rows = 0, normal_cols = 0;
    int16_t alt_mode = 0, alt_rows = 0, alt_cols = 0;  // the normal ones when none is configured
    int16_t normal_mode_on = 1;  // 0 while the alternate (wide) mode is in use
};

// ---------------------------------------------------------------------------------------
// Printer and print settings (they last for the run unless said)

constexpr int kPrinterNameChars = 20;
constexpr int kPrinterPortChars = 20;
constexpr int kPrinterSetupChars = 70;

struct ViewerPrint {
    char printer_name[kPrinterNameChars + 1] = {};  // the selected printer
    char printer_port[kPrinterPortChars + 1] = {};  // its port, blanks trimmed
    // Its set-up string, blanks trimmed and control codes decoded; the codes may include a
    // byte 0, so printer_setup_len gives the length.
    char printer_setup[kPrinterSetupChars + 1] = {};
    int printer_setup_len = 0;
    int16_t print_lines = 0;    // lines per printed page of the printer
    std::string output_path;    // the printer's port, or the print file chosen
    int16_t print_to_file = 0;  // 1: output goes into the file output_path
    int16_t append_output = 1;  // 1: a print file is appended to
    int16_t overlay_mode = 1;   // 0 plain, 1 with the form overlay, 2 graphic overlay
    int32_t page_from = 0, page_to = 0;
    int16_t print_line_only = 0;  // the next output is the highlighted line or block only
    int16_t printer_ready = 0;    // a printer definition is available
    int16_t setup_read = 0;       // the once-per-run printer set-up has been attempted
};

// ---------------------------------------------------------------------------------------
// Display state: program-wide; a document open resets the offsets, the cursor mode and a
// block extension, and keeps the marked block, the title lock, masking (unless forced) and
// the colour bands of the previous document.

constexpr int kSearchTextChars = 76;

struct ViewerDisplay {
    int16_t view_col = 0;        // first position of each merged line shown, from 0
    int16_t view_row = 0;        // first merged line shown, from 0
    int16_t masking = 0;         // 1: page characters on masked positions show as blanks
    int16_t masking_forced = 0;  // 1: the user may not switch masking off
    int16_t cursor_mode = 0;     // 1: the viewer's cursor moves over the page
    int16_t title_lock = 0;
    int16_t lock_view_col = 0, lock_view_row = 0;
    int16_t lock_cols = 0, lock_rows = 0;
    int16_t greenbar_height = 0;  // 0 no bands, 1 to 4 lines
    uint8_t greenbar_attr_a = 0x30, greenbar_attr_b = 0x70;
    // First corner column, line, second corner column, line; set when their 16-bit sum is
    // not 0.
    int16_t marked_block[4] = {};
    int16_t block_extending = 0;
    int16_t relock_after_block = 0;
    int32_t page_step = 0;                            // number typed before PgUp/PgDn; 0 = one page
    char doc_search_text[kSearchTextChars + 1] = {};  // emptied at each document open
    int32_t search_hit_page = 0;
    int16_t search_hit_line = 0;
};

extern ViewerDocument viewer_doc;
extern ViewerScreen viewer_screen;
extern ViewerPrint viewer_print;
extern ViewerDisplay viewer_display;

// Everything back to the program-start values; an open container or overlay is closed.
void ResetViewerState();
