// The four dialogs of the print menu: the printer pick list over print_def, the overlay
// toggle, the output destination (printer port or print file) and the page range. Each
// opens its own window over the menu and closes it again; the print settings they change
// are those of viewer_print.
#pragma once

#include <cstdint>

constexpr int kPrinterListSlots = 6;  // 5 names on screen and one for scrolling

// The pick list, only while SelectPrinter runs. Slots are counted from 1 (slot 0 unused).
struct PrinterPickList {
    char printer_list[kPrinterListSlots + 1][21] = {};
    int16_t printer_count = 0;       // rows of print_def
    int16_t printer_rows_shown = 0;  // names on screen, 0 to 5
    int16_t printer_cursor = 0;      // slot of the highlighted name
    int16_t printer_row = 0;         // its number in the order of the cursor "pcurs"
};
extern PrinterPickList printer_pick;

void ResetPrinterPickList();

// Key "1": the printer list; F10 selects the highlighted printer and reads its definition.
void SelectPrinter();
// Key "2": overlayed, (graphic,) not overlayed, in turn; the new value shown in the menu.
void ToggleOverlayMode();
// Key "3": output to the printer port, or into a print file (proposed "OUTFILE").
void SelectDestination();
// Key "4": the first and last page to output.
void SelectPageRange();

// The overlay value as the menu shows it, 15 characters.
const char* OverlayModeText(int16_t mode);

// Pick-list movements on the open cursor "pcurs".
void FirstPrinterPage();
void LastPrinterPage();
void PreviousPrinterRow();
void NextPrinterRow();
void PreviousPrinterPage();
void NextPrinterPage();
void ShowPrinterRows();
void ClearBottomRow();
// FETCH ABSOLUTE of row into the name of slot, blanks trimmed; the SQL result code.
int32_t FetchPrinterRow(int16_t row, int16_t slot);
