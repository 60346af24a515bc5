/*
 * Runs the dialogs of the print menu, which change the settings in viewer_print. SelectPrinter
 * holds up to five visible names in printer_pick and refills them from the cursor "pcurs", which
 * it must open before the movement functions may fetch. A chosen printer takes effect through
 * ReadPrinterDef, which looks it up by the name already stored in viewer_print. SelectDestination
 * saves the destination before AskPrintFile edits it and restores it on Esc, while SelectPageRange
 * works on local values and stores them only when both pages are accepted.
 */
#include "viewer/print_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "pc/pc.h"
#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "screen/field_editor.h"
#include "screen/list_slots.h"
#include "screen/message_box.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "viewer/document_search.h"
#include "viewer/printer_config.h"
#include "viewer/viewer_state.h"

PrinterPickList printer_pick;

void ResetPrinterPickList() { printer_pick = PrinterPickList{}; }

namespace {

enum : int16_t { kKeyCtrlC = 3, kKeyEnter = 13, kKeyEsc = 27 };

constexpr int kFileNameChars = 8;
constexpr int kPageFieldChars = 6;

ScreenState& S = screen_state;

void Beep() { dos_con_putc(7); }

// The next key, an extended one as its scan code with ext set.
int16_t NextKey(bool& ext) {
    int16_t key = ReadKey();
    // A zero is only the prefix of an extended key. The second read takes the scan code at once,
    // so that the next call does not mistake it for a character.
    ext = key == 0;
    return ext ? ReadKey() : key;
}

// Reads keys until one of the letters in answers (either case) or, with esc_answers, Esc;
// extended keys are read whole and ignored. Returns the upper-case letter or Esc.
int16_t AskLetter(const char* answers, bool esc_answers) {
    for (;;) {
        bool ext;
        int16_t key = NextKey(ext);
        // Without this a scan code could pass for a letter: Down arrow is 80, the code of 'P', and
        // would choose the printer in SelectDestination.
        if (ext) continue;
        if (esc_answers && key == kKeyEsc) return key;
        if (key >= 'a' && key <= 'z') key = int16_t(key - 'a' + 'A');
        // strchr also matches the terminating NUL, hence the test for 0.
        if (key != 0 && std::strchr(answers, key)) return key;
    }
}

void ShowAlert(const char* line1) {
    MessageBox(line1, press_space_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
}

// A dialog window over the menu: centred across, so many rows below the menu's top, with the
// single-line box in the dialogs' frame colour.
void OpenDialog(int width, int height, int below) {
    // On an 80 by 25 screen the printer list (42, 8, 3) opens at column (80 - 42) / 2 = 19 and row
    // 14 / 2 + 3 = 10.
    OpenWindow(int16_t((S.screen_cols - width) / 2), int16_t((S.screen_rows - 11) / 2 + below),
               int16_t(width), int16_t(height), kSingleBox, "", viewer_screen.attr_dialog_frame,
               viewer_screen.attr_window_text);
}

void CopyName(char* dst, size_t size, const char* src) { std::snprintf(dst, size, "%s", src); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Printer pick list

int32_t FetchPrinterRow(int16_t row, int16_t slot) {
    // A slot outside 1 to 6 is answered like a missing row, before anything is written to the
    // list.
    if (slot < 1 || slot > kPrinterListSlots) return SQL_NOTFOUND;
    char* name = printer_pick.printer_list[slot];
    int32_t rc = sql_fetch_scroll("pcurs", SQL_FETCH_ABSOLUTE, row, {sql_char(name, 20)});
    TrimBlanks(name);
    return rc;
}

void ClearBottomRow() {
    S.cur_attr = viewer_screen.attr_window_text;
    // The window edges are screen rows but ClearToEol takes a row within the window: edges 10 and
    // 17 give row 8.
    ClearToEol(1, int16_t(S.win_bottom - S.win_top + 1));
}

void ShowPrinterRows() {
    for (int16_t i = 1; i <= printer_pick.printer_rows_shown; ++i) {
        // Slot 1 is drawn on row 3, below the two prompt lines, and slot 5 on row 7. SelectPrinter
        // adds the same 2 when it places the cursor.
        PrintAt(10, int16_t(i + 2), "                   ");
        PrintAt(10, int16_t(i + 2), printer_pick.printer_list[i]);
    }
}

void FirstPrinterPage() {
    ClearBottomRow();
    // n counts the filled slots. With three printers the fourth fetch returns SQL_NOTFOUND and n
    // stays 3; with more than five the loop stops at 5 and slot 6 stays free for scrolling.
    int16_t n = 0;
    while (n < 5 && FetchPrinterRow(int16_t(n + 1), int16_t(n + 1)) != SQL_NOTFOUND) ++n;
    printer_pick.printer_rows_shown = n;
    printer_pick.printer_cursor = 1;
    printer_pick.printer_row = 1;
    ShowPrinterRows();
}

void LastPrinterPage() {
    ClearBottomRow();
    PrinterPickList& p = printer_pick;
    p.printer_row = p.printer_count;
    p.printer_cursor = p.printer_rows_shown;
    // Relies on printer_rows_shown from FirstPrinterPage. With 12 printers and 5 shown, slots 1 to
    // 5 take rows 8 to 12; with 3 of 3 they take rows 1 to 3.
    for (int16_t slot = 1; slot <= p.printer_rows_shown; ++slot)
        FetchPrinterRow(int16_t(p.printer_count - p.printer_rows_shown + slot), slot);
    ShowPrinterRows();
}

// printer_row - printer_cursor is the number of printers above the first visible one. A step
// inside the visible names changes both by one and keeps that number; a scroll changes printer_row
// alone.
void NextPrinterRow() {
    ClearBottomRow();
    PrinterPickList& p = printer_pick;
    if (p.printer_row >= p.printer_count) {
        ShowListEndMessage();
    } else if (p.printer_cursor < p.printer_rows_shown) {
        // No redraw is needed here, since the names stay where they are and SelectPrinter moves
        // the screen cursor before it reads the next key.
        ++p.printer_cursor;
        ++p.printer_row;
    } else if (FetchPrinterRow(int16_t(p.printer_row + 1), kPrinterListSlots) == SQL_NOTFOUND) {
        ShowListEndMessage();
    } else {
        // The new name was fetched into the spare slot 6, so a missing row would have left the
        // visible names untouched. printer_cursor stays on the last visible slot.
        ++p.printer_row;
        MoveSlotsOn([&p](int slot) { return p.printer_list[slot]; }, kPrinterListSlots - 1,
                    sizeof p.printer_list[0]);
        ShowPrinterRows();
    }
}

void PreviousPrinterRow() {
    ClearBottomRow();
    PrinterPickList& p = printer_pick;
    if (p.printer_cursor > 1) {
        --p.printer_cursor;
        --p.printer_row;
    } else if (p.printer_row < 2) {
        ShowListEndMessage();
    } else if (FetchPrinterRow(int16_t(p.printer_row - 1), kPrinterListSlots) == SQL_NOTFOUND) {
        ShowListEndMessage();
    } else {
        // Scrolling from row 4 with the cursor on slot 1 makes printer_row 3 and leaves
        // printer_cursor at 1. The name fetched into the spare slot becomes the top one.
        --p.printer_row;
        MoveSlotsBack([&p](int slot) { return p.printer_list[slot]; }, kPrinterListSlots - 1,
                      kPrinterListSlots, sizeof p.printer_list[0]);
        ShowPrinterRows();
    }
}

void PreviousPrinterPage() {}

void NextPrinterPage() { ClearBottomRow(); }

namespace {

// F10 in the list: the highlighted printer becomes the selected one when its definition
// can be read. A definition that cannot be read leaves the printer that was selected,
// named as before, so the menu never names a printer the output does not go to; the
// failed read has said why and left no printer ready.
void ChooseHighlightedPrinter() {
    // ReadPrinterDef takes its search name from viewer_print.printer_name, so the new name has to
    // be stored before it is known to be readable, and the old one kept for the way back.
    char previous[sizeof viewer_print.printer_name];
    CopyName(previous, sizeof previous, viewer_print.printer_name);
    CopyName(viewer_print.printer_name, sizeof viewer_print.printer_name,
             printer_pick.printer_list[printer_pick.printer_cursor]);
    // ReadPrinterDef clears this flag on failure but does not set it on success. Setting it first
    // lets a good printer recover from an earlier failure and makes the test below meaningful.
    viewer_print.printer_ready = 1;
    ReadPrinterDef();
    if (!viewer_print.printer_ready)
        CopyName(viewer_print.printer_name, sizeof viewer_print.printer_name, previous);
}

}  // namespace

void SelectPrinter() {
    OpenDialog(42, 8, 3);
    PrintAt(4, 1, "Move cursor to desired printer and");
    PrintAt(1, 2, "press <F10> to select or <Esc> to Cancel.");

    int16_t count = 0;
    // A failed count is treated as an empty table, so the dialog ends with the alert before the
    // cursor is declared.
    if (sql_select_into(" select count ( * ) from print_def", {}, {sql_smallint(&count)}) != SQL_OK)
        count = 0;
    printer_pick.printer_count = count;
    if (count < 1) {
        ShowAlert("Printers need to be set up in the System menu.");
        CloseWindow();
        return;
    }

    // The cursor stays open during the whole key loop, because scrolling fetches one further row
    // at a time.
    sql_declare_cursor("pcurs", " select print_name from print_def", true);
    sql_open_cursor("pcurs");
    FirstPrinterPage();
    for (bool done = false; !done;) {
        GotoXY(10, int16_t(printer_pick.printer_cursor + 2));
        bool ext;
        int16_t key = NextKey(ext);
        // Plain keys other than Esc and Ctrl-C are ignored. The continue leads to the loop test,
        // where done ends the list.
        if (!ext) {
            if (key == kKeyEsc || key == kKeyCtrlC) done = true;
            continue;
        }
        switch (key) {
        case pc_scan_f3: done = true; break;
        case pc_scan_f10:
            // The list closes whether or not the definition could be read.
            ChooseHighlightedPrinter();
            done = true;
            break;
        case pc_scan_home: FirstPrinterPage(); break;
        case pc_scan_end: LastPrinterPage(); break;
        case pc_scan_up: PreviousPrinterRow(); break;
        case pc_scan_down: NextPrinterRow(); break;
        case pc_scan_pgup: PreviousPrinterPage(); break;
        case pc_scan_pgdn: NextPrinterPage(); break;
        default: break;
        }
    }
    sql_close_cursor("pcurs");
    CloseWindow();
}

// ---------------------------------------------------------------------------------------
// Overlay toggle

const char* OverlayModeText(int16_t mode) {
    // The texts have equal width, so ToggleOverlayMode can print one over another without clearing
    // the old one.
    switch (mode) {
    case 0: return "<Not Overlayed>";
    case 2: return "<Graphic>      ";
    default: return "<Overlayed>    ";
    }
}

void ToggleOverlayMode() {
    int16_t& mode = viewer_print.overlay_mode;
    // With graphic_app 1 the modes run 1, 2, 0 and back to 1; otherwise they alternate between 1
    // and 0.
    if (mode == 1)
        mode = qz_app.graphic_app == 1 ? 2 : 0;
    else if (mode == 2)
        mode = 0;
    else
        mode = 1;
    PrintAt(38, 3, OverlayModeText(mode));
}

// ---------------------------------------------------------------------------------------
// Output destination

namespace {

// The file name dialog of F. Returns false when the user cancelled it with Esc.
bool AskPrintFile() {
    ViewerPrint& v = viewer_print;
    // While output goes to the printer, output_path holds the port, which must not be proposed as
    // a file name. An earlier print file is proposed again.
    if (v.output_path.empty() || v.print_to_file == 0) v.output_path = "OUTFILE";
    for (;;) {
        PrintAt(1, 2, "     Enter file name to Print to: [        ]      ");
        PrintAt(36, 2, "        ");
        GotoXY(36, 2);
        char name[kFileNameChars + 1];
        CopyName(name, sizeof name, v.output_path.c_str());
        uint8_t end = EditField(name, kFileNameChars, 0, S.cur_attr);
        if (end == kEditEsc) return false;
        // Trailing blanks are not part of the file name. A field of blanks alone becomes empty and
        // is asked for again.
        size_t len = std::strlen(name);
        while (len > 0 && name[len - 1] == ' ') name[--len] = '\0';
        // Stored before the overwrite question and even when empty, so the caller must restore the
        // old path if Esc follows.
        v.output_path = name;
        if (len == 0) continue;

        dos_ffblk found;
        if (dos_findfirst(name, &found, dos_a_normal) != 0) return true;
        dos_findclose(&found);
        PrintAt(1, 2, "File exists, do you want to overwrite (Y/N)? ");
        GotoXY(51, 2);
        // Esc is no answer here: once a name is entered, the dialog can only be left with Y or N.
        // N keeps the file and has the output appended.
        if (AskLetter("YN", false) == 'Y') {
            v.append_output = 0;
            // Emptied at once: the answer holds even when nothing is printed afterwards.
            if (FILE* f = dos_fopen(name, "w")) std::fclose(f);
        } else {
            v.append_output = 1;
        }
        return true;
    }
}

}  // namespace

void SelectDestination() {
    OpenDialog(52, 4, 5);
    PrintAt(2, 2, "Do you want to print to File or Printer (F/P)?");
    PrintAt(20, 4, "Esc to Cancel");
    GotoXY(50, 2);
    ViewerPrint& v = viewer_print;
    switch (AskLetter("FP", true)) {
    case 'P':
        v.output_path = v.printer_port;
        v.print_to_file = 0;
        break;
    case 'F': {
        // AskPrintFile writes to viewer_print while it is still asking; these copies make Esc
        // leave the destination as it was.
        const std::string path = v.output_path;
        const int16_t to_file = v.print_to_file, append = v.append_output;
        if (AskPrintFile()) {
            v.print_to_file = 1;
        } else {
            v.output_path = path;
            v.print_to_file = to_file;
            v.append_output = append;
        }
        break;
    }
    default: break;
    }
    CloseWindow();
}

// ---------------------------------------------------------------------------------------
// Page range

namespace {

void ShowPageNumber(int16_t col, long page) {
    char text[32];
    std::snprintf(text, sizeof text, "%-6ld", page);
    PrintAt(col, 2, text);
}

// The text a page field starts from: the number left-aligned in its 6 characters.
void PageFieldText(char* buf, size_t size, long page) {
    // The width in %-6ld is only a minimum, so the second step cuts: 12 becomes "12" and four
    // blanks, 1234567 becomes "123456".
    char text[32];
    std::snprintf(text, sizeof text, "%-6ld", page);
    std::snprintf(buf, size, "%.6s", text);
}

void RangeMessage(const char* text) {
    PrintAt(9, 3, text);
    Beep();
}

// Edits one page field until it holds a page of the document and ends with Enter. The field
// starts from start_text; after a refused value it starts again from start_text when
// restart is set, else from what was typed. False on Esc.
bool EditPage(int16_t col, char* buf, const char* start_text, bool restart, const char* refusal,
              long& page) {
    const long total = viewer_doc.total_pages;
    char message[64];
    // refusal is a printf format that must take exactly one long; a total of 42 is shown as
    // 000042.
    std::snprintf(message, sizeof message, refusal, total);
    // buf must have room for 7 bytes, the 6 characters of the field and the terminator.
    std::snprintf(buf, kPageFieldChars + 1, "%s", start_text);
    for (;;) {
        GotoXY(col, 2);
        uint8_t end = EditField(buf, kPageFieldChars, 0, S.cur_attr);
        if (end == kEditEsc) return false;
        // strtol stops at the padding blanks, and a field without digits gives 0, which the range
        // test refuses. In a document of 0 pages no value passes and only Esc leaves.
        long value = std::strtol(buf, nullptr, 10);
        if (value < 1 || value > total) {
            RangeMessage(message);
            if (restart) std::snprintf(buf, kPageFieldChars + 1, "%s", start_text);
            continue;
        }
        if (end == kEditEnter) {
            page = value;
            return true;
        }
        // A valid page ended by a key other than Enter is not accepted; the field is edited again,
        // and with restart set the typed value is dropped.
        if (restart) std::snprintf(buf, kPageFieldChars + 1, "%s", start_text);
    }
}

}  // namespace

void SelectPageRange() {
    OpenDialog(52, 4, 6);
    PrintAt(2, 2, "Starting Page: [      ] to Ending Page: [      ]");
    PrintAt(17, 4, "Esc to Cancel");
    ViewerPrint& v = viewer_print;
    // Goes round again only when the last page lies before the first. The stored range is still
    // unchanged then, so both fields start from it again.
    for (;;) {
        ShowPageNumber(18, v.page_from);
        ShowPageNumber(43, v.page_to);
        char from_text[kPageFieldChars + 1], to_text[kPageFieldChars + 1];
        PageFieldText(from_text, sizeof from_text, v.page_from);
        PageFieldText(to_text, sizeof to_text, v.page_to);

        char field[kPageFieldChars + 1];
        long first = 0, last = 0;
        if (!EditPage(18, field, from_text, true, " Pages must be from 000001 to %6.6ld  ", first))
            break;
        // Shows the number as it was understood: a typed 000007 is redrawn as 7.
        ShowPageNumber(18, first);
        if (!EditPage(43, field, to_text, false, " Pages must be from 1 to %6.6ld  ", last)) break;
        // Equal pages pass, so 5 to 5 selects a single page.
        if (last < first) {
            RangeMessage("To page must be greater than From page");
            continue;
        }
        v.page_from = int32_t(first);
        v.page_to = int32_t(last);
        break;
    }
    CloseWindow();
}
