#include "viewer/page_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/window.h"
#include "viewer/container_reader.h"
#include "viewer/external_program.h"
#include "viewer/graphic_tools.h"
#include "viewer/marked_block.h"
#include "viewer/output_naming.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_seek.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int16_t kKeyEsc = 27;

ViewerPrint& P = viewer_print;

// After each page line: a waiting key is read; true when it was Esc.
bool EscPressed() {
    if (!KeyWaiting()) return false;
    int16_t key = ReadKey();
    if (key == 0) ReadKey();  // an extended key's scan code goes with it
    return key == kKeyEsc;
}

void ShowMessage() {
    MessageBox(service_state.msg_line1, press_space_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
}

bool ToPrinter(int16_t mode) { return mode == kPrintToDevice && P.print_to_file == 0; }

bool NoFormFeedPrinter() { return std::strstr(P.printer_name, " /NF") != nullptr; }

void PageEnd(FILE* out) { std::fputs("\f\r", out); }

// The bytes of one page, gathered line by line and handed to the stream in one write: the
// stream then translates and buffers a page at a time instead of a line at a time. Room for
// every line of a buffer with its line feed.
char page_bytes[kPageBufferLines * (kLineChars + 2)];

// Appends one page line in the form the overlay mode selects; returns the new fill.
size_t AppendPageLine(size_t fill, int16_t i) {
    char* at = page_bytes + fill;
    if (P.overlay_mode != 0) {
        // The merged line as it stands, with the line end it carries from the overlay.
        const char* merged = viewer_doc.view_lines.line[i];
        const size_t n = strnlen(merged, kLineChars + 1);
        std::memcpy(at, merged, n);
        return fill + n;
    }
    // The printed line (masked when masking is on), line breaks as blanks, and a line feed.
    const char* text = GetPrintLine(i);
    const size_t n = strnlen(text, kLineChars + 1);
    std::memcpy(at, text, n);
    at[n] = '\0';
    BlankLineBreaks(at);
    at[n] = '\n';
    return fill + n + 1;
}

// One page of overlay_line_count lines in the form the overlay mode selects. A waiting key
// is still looked at after every line; Esc ends the page after the line it followed.
// Returns true when Esc ended it.
bool WritePageLines(FILE* out) {
    const int16_t lines = viewer_doc.overlay_lines.line_count;
    size_t fill = 0;
    bool esc = false;
    for (int16_t i = 0; i < lines && i < kPageBufferLines; ++i) {
        fill = AppendPageLine(fill, i);
        if (EscPressed()) {
            esc = true;
            break;
        }
    }
    if (fill > 0) std::fwrite(page_bytes, 1, fill, out);
    return esc;
}

void AfterBlock() {
    if (P.print_to_file == 1) P.append_output = 1;
}

// Everything that must hold on every way out of PrintPages, once it has started.
struct OutputRun {
    int16_t saved_overlay_mode;
    OutputRun() : saved_overlay_mode(P.overlay_mode) {}
    ~OutputRun() {
        P.overlay_mode = saved_overlay_mode;
        P.print_line_only = 0;
    }
};

FILE* OpenOutput(int16_t mode) {
    if (mode == kPrintToSpool) {
        const std::string base = OverlayBaseName();
        if (!IsPlainName(base)) {
            output_naming.spool_path = "\\qz\\graph\\" + base;
            errno = EINVAL;
            return nullptr;
        }
        std::string dir = "\\qz\\graph\\" + base;
        return OpenUserOutputFile(dir);
    }
    bool append = P.print_to_file == 1 && (P.append_output == 1 || qz_exchange.batch_choice != 0);
    return dos_fopen(P.output_path.c_str(), append ? "a" : "w");
}

void ReportOpenFailure(int16_t mode) {
    if (mode == kPrintToSpool) {
        int e = errno;
        SetMsgLine1("Error opening file %s: (%d) %s", output_naming.spool_path.c_str(), e,
                    std::strerror(e));
        output_naming.spool_path.clear();
    } else {
        SetMsgLine1("Error opening List device %s, contact the System %s", P.output_path.c_str(),
                    "Administrator.");
    }
    ShowMessage();
}

// A spool that is not whole is given up: its file never takes a spool name (it has none
// until it is closed whole), and no graphic tool is given it.
void DiscardSpool(FILE* out) {
    dos_fdiscard(out);
    std::fclose(out);
    output_naming.spool_path.clear();
}

// Closes the output; a write or close that failed is reported (after the progress window
// is gone), and a spool file that is not whole is forgotten (it has taken no name).
void FinishOutput(FILE* out, int16_t mode) {
    bool failed = std::ferror(out) != 0;
    int e = failed ? errno : 0;
    if (std::fclose(out) != 0 && !failed) {
        failed = true;
        e = errno;
    }
    if (!failed) return;
    if (mode == kPrintToSpool) {
        SetMsgLine1("Error writing file %s: (%d) %s", output_naming.spool_path.c_str(), e,
                    std::strerror(e));
        output_naming.spool_path.clear();
    } else {
        SetMsgLine1("Error writing List device %s, contact the System %s", P.output_path.c_str(),
                    "Administrator.");
    }
    ShowMessage();
}

void OpenProgressWindow(int16_t mode) {
    const ScreenState& S = screen_state;
    OpenWindow(int16_t((S.screen_cols - 66) / 2 + 5), int16_t((S.screen_rows - 11) / 2 + 5), 55, 1,
               kSingleBox, "", viewer_screen.attr_dialog_frame, S.reverse_attr);
    std::string text;
    if (mode == kPrintToSpool) {
        text = " Spooling document to batch area...";
    } else {
        text = std::string(" Sending ") + (P.print_line_only == 1 ? "line" : "page(s)") + " to " +
               (P.print_to_file == 1 ? P.output_path : std::string("printer")) + " . . .  ";
    }
    PrintAt(1, 1, text.c_str());
}

// The page in memory, as merged and masked on screen. True when Esc ended it.
bool SingleOutput(FILE* out, int16_t mode) {
    bool esc = false;
    if (IsBlockSet(viewer_display.marked_block)) {
        PrintBlock(viewer_display.marked_block, out);
        AfterBlock();
    } else {
        esc = WritePageLines(out);
    }
    if (ToPrinter(mode) && !NoFormFeedPrinter()) PageEnd(out);
    return esc;
}

// The page range, read from the document again. False when a page was refused (the
// document is closed then and the page on screen is not read back). *esc tells whether
// Esc ended the output early.
bool RangeOutput(FILE* out, int16_t mode, bool* esc_out) {
    ViewerDocument& d = viewer_doc;
    SeekPage(1);
    for (int32_t page = 1; page <= P.page_to; ++page) {
        if (std::feof(d.doc_fp)) break;
        ReadPage();
        if (service_state.abort_flag) {
            dos_con_putc(7);
            dos_con_putc(7);
            return false;
        }
        if (page < P.page_from) continue;
        MergeOverlay();
        if (IsBlockSet(viewer_display.marked_block)) {
            PrintBlock(viewer_display.marked_block, out);
            AfterBlock();
            continue;
        }
        bool esc = WritePageLines(out);
        *esc_out = esc;
        int32_t lines = d.overlay_lines.line_count + (esc ? 1 : 0);
        bool last_without_ff = page == P.page_to && NoFormFeedPrinter();
        if (ToPrinter(mode) && lines != P.print_lines && !last_without_ff) PageEnd(out);
        if (esc) break;
    }
    return true;
}

}  // namespace

char* BlankLineBreaks(char* text) {
    for (char* p = text; *p; ++p)
        if (*p == '\n' || *p == '\f' || *p == '\r') *p = ' ';
    return text;
}

int16_t PrintBlock(const int16_t* block, FILE* out) {
    const int lmin = std::min(block[1], block[3]), lmax = std::max(block[1], block[3]);
    const int cmin = std::min(block[0], block[2]), cmax = std::max(block[0], block[2]);
    const int width = cmax - cmin + 1;
    std::string cut(size_t(width) + 1, '\0');
    for (int line = lmin; line <= lmax; ++line) {
        // Lines outside the merged page are blank lines of the block.
        const char* src =
            line >= 1 && line <= kPageBufferLines ? viewer_doc.view_lines.line[line - 1] : "";
        TakeColumns(cut.data(), src, cmin - 1, width);
        std::fprintf(out, "%s\n", cut.c_str());
    }
    return 0;
}

void PrintPages(int16_t mode) {
    OutputRun run;
    if (qz_app.graphic_app == 0) mode = kPrintToDevice;
    if (mode == kPrintToSpool) P.overlay_mode = 0;

    if (P.overlay_mode == 0 && P.printer_ready == 0 && mode == kPrintToDevice) {
        MessageBox("A printer needs to be selected first.", press_space_text,
                   viewer_screen.attr_alert_frame, viewer_screen.attr_alert_text);
        return;
    }
    FILE* out = OpenOutput(mode);
    if (!out) {
        ReportOpenFailure(mode);
        return;
    }
    if (mode == kPrintToSpool) {
        char first[sizeof viewer_doc.doc_first_line];
        std::snprintf(first, sizeof first, "%s", viewer_doc.doc_first_line);
        std::fprintf(out, "%s\n", BlankLineBreaks(first));
    }
    OpenProgressWindow(mode);
    if (ToPrinter(mode)) {
        // The set-up codes go out whole, a code of value 0 included.
        std::fwrite(P.printer_setup, 1, size_t(std::max(P.printer_setup_len, 0)), out);
        std::fputc('\r', out);
    }

    const int32_t cur_page = viewer_doc.cur_page;
    // A spool cut short by Esc is no input for the graphic tools: it is given up whole.
    const bool spool = mode == kPrintToSpool;
    if (P.print_line_only == 1 || (P.page_from == cur_page && P.page_to == cur_page)) {
        bool esc = SingleOutput(out, mode);
        CloseWindow();
        if (spool && esc)
            DiscardSpool(out);
        else
            FinishOutput(out, mode);
        return;
    }
    bool esc = false;
    if (!RangeOutput(out, mode, &esc)) {
        CloseWindow();
        // A spool file with only part of the range must not reach a graphic tool.
        if (spool)
            DiscardSpool(out);
        else
            std::fclose(out);
        return;
    }
    SeekPage(cur_page);
    ReadPage();
    CloseWindow();
    if (spool && esc)
        DiscardSpool(out);
    else
        FinishOutput(out, mode);
    if (!service_state.abort_flag) MergeOverlay();
}

int16_t PrintGraphic() {
    PrintPages(kPrintToSpool);
    if (output_naming.spool_path.empty()) return 0;
    std::string command;
    if (!GraphicToolCommand("printnow", command)) return 0;
    const ScreenState& S = screen_state;
    OpenWindow(1, 1, S.screen_cols, S.screen_rows, "", "", viewer_screen.attr_window_frame,
               viewer_screen.attr_window_text);
    const int result = swap_system(".", command.c_str());
    CloseWindow();
    if (result == -1) {
        // Said over the page, once the blank window of the tool has gone.
        ReportNotStarted("graph\\printnow", "PrintGraphic");
        return 0;
    }
    return 1;
}

void AuditPrint() {
    std::string printer = P.printer_name;
    for (char& c : printer)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    TrimBlanks(qz_app.cur_application);
    char seq[16];
    std::snprintf(seq, sizeof seq, "%3.3d", qz_app.cur_app_seq);
    // The audit trail keeps 11 characters of the application text.
    std::string application = (std::string(qz_app.cur_application) + seq).substr(0, 11);
    const bool fax = printer.find("FAX") != std::string::npos;
    WriteAudit(qz_app.audit_level, fax ? audit_fax : audit_print, qz_app.cur_user_seq,
               application.c_str(), fax ? "FAXED" : "PRINTED");
}
