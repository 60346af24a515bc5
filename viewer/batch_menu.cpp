// The viewer's part of the batch run: the batch form of the print menu before the run, and
// the chosen action on each marked document. The batch run writes no audit records.
#include "viewer/viewer.h"

#include "program/qzglobal.h"
#include "screen/service_state.h"
#include "viewer/container_reader.h"
#include "viewer/open_sequence.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_output.h"
#include "viewer/print_menu.h"
#include "viewer/print_notes.h"
#include "viewer/printer_config.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

enum : int16_t {
    kBatchMenuShown = 1,
    kBatchNotes = '4',
    kBatchView = '5',
    kBatchPrint = '6',
    kBatchGraphic = '9'
};

bool Aborted() { return service_state.abort_flag != 0; }

}  // namespace

int ShowBatchMenu(int) {
    qz_exchange.batch_choice = kBatchMenuShown;
    SetUpScreen();
    ReadPrinterSetupOnce();
    PrintMenu();
    return 0;
}

int ProcessBatchDocument(int) {
    int16_t& choice = qz_exchange.batch_choice;
    switch (choice) {
    case kBatchNotes:
    case kBatchPrint:
    case kBatchGraphic:
        OpenForView();
        if (!Aborted()) LoadPages();
        if (!Aborted()) MergeOverlay();
        if (!Aborted()) {
            viewer_print.page_from = 1;
            viewer_print.page_to = viewer_doc.total_pages;
            if (choice == kBatchNotes) {
                // A print file collects the notes of every document of the run.
                viewer_print.append_output = 1;
                PrintNotes();
            } else if (choice == kBatchPrint) {
                PrintPages(kPrintToDevice);
            } else {
                PrintGraphic();
            }
        }
        CloseDocFile();
        break;
    case kBatchView:
        // Inside the view the print menu has its interactive form.
        choice = 0;
        ViewTextDocument(0);
        choice = kBatchView;
        break;
    default: break;
    }
    return 0;
}
