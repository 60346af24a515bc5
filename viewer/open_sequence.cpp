#include "viewer/open_sequence.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "program/audit_trail.h"
#include "program/query_params.h"
#include "program/qzglobal.h"
#include "screen/disk_error.h"
#include "screen/message_box.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "viewer/container_reader.h"
#include "viewer/disk_location.h"
#include "viewer/overlay_file.h"
#include "viewer/page_bytes.h"
#include "viewer/page_scan.h"
#include "viewer/printer_config.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int32_t kLoadingWindowPages = 15;

// The loading reads the container in pieces of about 256 KiB, each ending on a 4 KiB boundary
// of the file so that the stream's own buffer stays empty and the reads go straight into the
// loading's buffer. Large pieces mean few system calls, and few pages that run past a piece's
// end and are scanned twice.
constexpr size_t kLoadRead = 256 * 1024;
PageBytes load_bytes(kLoadRead, kLoadRead, true);

// The running number of the loading window ("  %ld" in msg_line1), formatted without the
// message service's general formatting: it is shown for every page of a long document.
void ShowLoadingNumber(int32_t page) {
    char* m = service_state.msg_line1;
    m[0] = m[1] = ' ';
    *std::to_chars(m + 2, m + kMsgLineChars, long(page)).ptr = '\0';
    PrintAt(28, 2, m);
}

// The QZC04QBE build keeps the overlay mode last chosen in the print menu from one
// document to the next.
bool KeepsOverlayMode() { return std::strcmp(qz_params.build, "QZC04QBE") == 0; }

// QZ_D names the drive of the form folder; without it the folder is on the current drive.
std::string FormFolder() {
    const char* d = std::getenv("QZ_D");
    if (!d || !*d) return "\\QZ\\FRM\\";
    return std::string(1, char(std::toupper(static_cast<unsigned char>(d[0])))) + ":\\QZ\\FRM\\";
}

}  // namespace

void MakeFileNames() {
    char* path = qz_doc.doc_path;
    TrimBlanks(path);
    // The notes key takes the path from its ninth character; a shorter path has none, so
    // no note of another document can be shown with this one.
    const size_t len = std::strlen(path);
    char* note = viewer_doc.note_file;
    const size_t tail = len > 8 ? std::min(len - 8, sizeof viewer_doc.note_file - 1) : 0;
    if (tail) std::memcpy(note, path + 8, tail);
    note[tail] = '\0';
    if (len + 4 < sizeof qz_doc.doc_path) std::strcat(path, ".ODT");
    TrimBlanks(qz_app.overlay_name);
    viewer_doc.overlay_path = FormFolder() + qz_app.overlay_name;
}

void SetMaskingForced() {
    viewer_display.masking_forced = std::strchr(qz_app.user_attribs, 'H') ? 1 : 0;
    if (viewer_display.masking_forced) viewer_display.masking = 1;
}

void CountNotes() {
    int32_t count = 0;
    int32_t rc = sql_select_into(
        " select count ( * ) from note_head where note_head . od_label = ? and note_head . od_file "
        "= ?"
        " and note_head . od_doc_offset = ?",
        {sql_in_char(qz_doc.doc_label, 11), sql_in_char(viewer_doc.note_file, 11),
         sql_in_smallint(qz_doc.doc_offset)},
        {sql_integer(&count)});
    viewer_doc.notes_exist = rc == SQL_OK && count > 0 ? 1 : 0;
}

void OpenForView() {
    ViewerDocument& d = viewer_doc;
    ViewerDisplay& v = viewer_display;
    ViewerPrint& p = viewer_print;
    d.total_pages = qz_doc.doc_pages;
    if (!KeepsOverlayMode()) p.overlay_mode = qz_app.graphic_app == 0 ? 1 : 2;
    p.print_line_only = 0;
    SetAbortFlag(0);
    viewer_screen.normal_mode_on = 1;
    p.printer_ready = 1;
    v.doc_search_text[0] = '\0';
    InstallDiskErrorHandler();
    SetUpScreen();
    if (service_state.abort_flag) return;
    ReadPrinterSetupOnce();
    MakeFileNames();
    for (void (*step)() : {CheckOpticalDisk, OpenODFile, OpenFrmFile, ReadForm}) {
        step();
        if (service_state.abort_flag) return;
    }
    CountNotes();
    d.cur_page = 1;
    v.view_col = 0;
    v.view_row = 0;
    SetCursorMode(0);
    v.cursor_mode = 0;
    v.block_extending = 0;
    SetMaskingForced();
}

void LoadPages() {
    ViewerDocument& d = viewer_doc;
    if (!d.doc_fp) {
        SetAbortFlag(1);
        return;
    }
    // The end of the previous document's last page read is no end of this one.
    d.end_of_doc = 0;
    SeekDocumentStart();
    if (service_state.abort_flag) return;
    FILE* fp = d.doc_fp;
    d.page_index[0] = std::ftell(fp);
    int32_t counter = 1;
    bool window = false;
    if (d.total_pages > kLoadingWindowPages) {
        const ViewerScreen& s = viewer_screen;
        window =
            OpenWindow(23, 11, 36, 3, kSingleBox, "", s.attr_window_frame, s.attr_window_text) > 0;
        if (window) {
            PrintAt(2, 2, "Please wait, loading page:");
            screen_state.cur_attr = uint8_t((s.bg_colour << 4) | 15);
        }
    }
    // Pages are found in large reads of the container; a page that the scan leaves to the
    // page reader (the refused one among them) is read by it. A page that runs past the bytes
    // read is scanned again once more bytes are in.
    const bool compressed = CompressedPages();
    PageBytes& bytes = load_bytes;
    bytes.Restart(d.page_index[0]);
    while (counter < d.total_pages && d.end_of_doc == 0 && counter < kPageIndexEntries) {
        if (KeyWaiting() != 0) {
            int16_t key = ReadKey();
            if (key == 27) {
                SetAbortFlag(1);
                break;
            }
            if (key == 0) ReadKey();  // the scan code of an extended key goes with it
        }
        if (window) ShowLoadingNumber(counter + 1);
        PageScanResult page = bytes.Next(fp, compressed);
        if (bytes.failed) {
            if (window) CloseWindow();
            screen_state.cur_attr = screen_state.normal_attr;
            ReportReadError(bytes.failed);
            return;
        }
        if (page.found) {
            bytes.off += page.length;
            d.end_of_doc = page.end_of_doc ? 1 : 0;
        } else {
            std::fseek(fp, bytes.Position(), SEEK_SET);
            ReadPage();
            if (service_state.abort_flag) {
                if (window) CloseWindow();
                screen_state.cur_attr = screen_state.normal_attr;
                return;
            }
            bytes.Restart(std::ftell(fp));
        }
        d.page_index[counter] = bytes.Position();
        ++counter;
    }
    if (window) {
        CloseWindow();
        screen_state.cur_attr = screen_state.normal_attr;
    }
    d.total_pages = counter;
    std::fseek(fp, d.page_index[0], SEEK_SET);
    ReadPage();
}
