/*
 * Drives the print menu as a loop that redraws the lines, reads one key and passes it to the
 * handler of the current form. batch_choice selects the form on the way in and carries the result
 * on the way out. The dialogs and outputs called from here share viewer_print, so a setting made
 * with one key applies to the output started with a later one. PrintMenu also saves the cursor and
 * the wide mode, and puts them back when Esc ends the menu.
 */
#include "viewer/print_menu.h"

#include <cstdio>
#include <string>

#include "program/qzglobal.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/cursor_mode.h"
#include "viewer/marked_block.h"
#include "viewer/page_display.h"
#include "viewer/page_output.h"
#include "viewer/print_dialogs.h"
#include "viewer/print_notes.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int16_t kKeyEsc = 27;
enum : int16_t { kBatchNotes = '4', kBatchView = '5', kBatchPrint = '6', kBatchGraphic = '9' };

ScreenState& S = screen_state;

bool BatchForm() { return qz_exchange.batch_choice != 0; }
bool GraphicApp() { return qz_app.graphic_app == 1; }

// Key "8": the audit record first, then the marked block, the graphic print or the pages.
void PrintDocument() {
    AuditPrint();
    // A marked block takes precedence over overlay mode 2, so the graphic print is reached only
    // without a block.
    if (IsBlockSet(viewer_display.marked_block))
        PrintPages(kPrintToDevice);
    else if (viewer_print.overlay_mode == 2)
        PrintGraphic();
    else
        PrintPages(kPrintToDevice);
}

// A key of the print form.
void PrintFormKey(int16_t key) {
    switch (key) {
    case '1': SelectPrinter(); break;
    case '2': ToggleOverlayMode(); break;
    case '3': SelectDestination(); break;
    case '4': SelectPageRange(); break;
    case '5': PrintNotes(); break;
    case '6':
        // Without graphic_app 1 the key does nothing.
        if (GraphicApp()) PrintPages(kPrintToSpool);
        break;
    case '7':
        viewer_print.print_line_only = 1;
        PrintPages(kPrintToDevice);
        break;
    case '8': PrintDocument(); break;
    default: break;
    }
}

// A key of the batch form: true when it chose the batch action.
bool BatchFormKey(int16_t key) {
    int16_t& choice = qz_exchange.batch_choice;
    switch (key) {
    case '1': SelectPrinter(); return false;
    case '2': ToggleOverlayMode(); return false;
    case '3': SelectDestination(); return false;
    case '4': choice = kBatchNotes; return true;
    case '5': choice = kBatchView; return true;
    // The overlay mode counts at the moment of the choice: switching to graphic with key 2 and
    // then pressing 6 returns 57 instead of 54.
    case '6': choice = viewer_print.overlay_mode == 2 ? kBatchGraphic : kBatchPrint; return true;
    default: return false;
    }
}

void Value(int16_t col, int16_t row, const std::string& text) { PrintAt(col, row, text.c_str()); }

}  // namespace

void ShowPrintMenuLines() {
    // The whole window is drawn anew before each key, which is how values changed in a dialog
    // reach the menu.
    ClearWindow();
    S.cur_attr = S.normal_attr;
    const bool batch = BatchForm();
    PrintAt(4, 2, "1. Select a printer");
    PrintAt(4, 3, GraphicApp() ? "2. Toggle Text/Graphic Overlay" : "2. Toggle Form Overlay");
    PrintAt(4, 4, "3. Select Output Destination");
    if (batch) {
        PrintAt(4, 5, "4. Print documents' notes");
        PrintAt(4, 6, "5. Batch View");
        PrintAt(4, 7, "6. Print Document");
    } else {
        PrintAt(4, 5, "4. Select Page Range to Output");
        PrintAt(4, 6, "5. Print this document's notes");
        PrintAt(4, 7, GraphicApp() ? "6. -----------------------" : "6. -------------------- ");
        PrintAt(4, 8, "7. Print Highlighted Line");
        PrintAt(4, 9, "8. Print Document");
    }
    PrintAt(6, 11, "Enter Selection Number or <ESC> to Exit:");
    Value(33, 2, std::string("<") + viewer_print.printer_name + ">");
    PrintAt(38, 3, OverlayModeText(viewer_print.overlay_mode));
    Value(38, 4, "<" + viewer_print.output_path + ">");
    if (!batch) {
        char range[48];
        // Pages 1 and 12 appear as <000001 to 000012>.
        std::snprintf(range, sizeof range, "<%6.6ld to %6.6ld>", long(viewer_print.page_from),
                      long(viewer_print.page_to));
        PrintAt(38, 5, range);
    }
}

void PrintMenu() {
    int16_t cursor_col, cursor_row;
    GetCursorPos(cursor_col, cursor_row);
    bool was_wide = false;
    if (S.screen_rows > 25 || S.screen_cols > 80) {
        SwitchColumns();
        // The page first: it paints the bottom row too, where the status line belongs.
        ShowPage(viewer_display.view_col, viewer_display.view_row);
        ShowStatusLine();
        was_wide = true;
    }
    // The range starts as the whole document at each opening; one chosen in an earlier menu is not
    // kept.
    viewer_print.page_from = 1;
    viewer_print.page_to = viewer_doc.total_pages;

    const std::string title =
        std::string(" ") + (BatchForm() ? "Batch" : "Print") + " Menu" +
        (IsBlockSet(viewer_display.marked_block) ? " (print selections apply to marked block)"
                                                 : "") +
        " ";
    OpenWindow(int16_t((S.screen_cols - 56) / 2), int16_t((S.screen_rows - 11) / 2), 56, 12,
               kSingleBox, title.c_str(), viewer_screen.attr_window_frame,
               viewer_screen.attr_window_text);
    SetCursorMode(1);

    for (;;) {
        ShowPrintMenuLines();
        GotoXY(48, 11);
        int16_t key = ReadKey();
        if (key == 0) {
            // The scan code has to be consumed here, or it would be taken for a choice: that of
            // Alt-N is 49, the code of '1'.
            ReadKey();
            continue;
        }
        if (key == kKeyEsc) break;
        // A batch action returns past the restoring steps below, since the last of them would
        // clear the batch_choice that the caller is to read.
        if (!BatchForm())
            PrintFormKey(key);
        else if (BatchFormKey(key))
            return;
    }

    CloseWindow();
    // This has to come before SwitchColumns, which reads the cursor position and sets it again
    // after the mode change.
    GotoXY(cursor_col, cursor_row);
    if (was_wide) SwitchColumns();
    ApplyCursorMode();
    S.cur_attr = S.normal_attr;
    // After Esc a zero tells the caller that no batch action was chosen.
    qz_exchange.batch_choice = 0;
}
