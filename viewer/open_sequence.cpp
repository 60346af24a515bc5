#include "viewer/open_sequence.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "front/audit_trail.h"
#include "front/query_params.h"
#include "front/qzglobal.h"
#include "pc/pc.h"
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
#include "viewer/printer_config.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int32_t kLoadingWindowPages = 15;

bool KeyWaiting() {
    pc_regs r;
    r.set_ah(0x01);
    pc_int16(r);
    return !r.zf;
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
        " select count ( * ) from note_head where note_head . od_label = ? and note_head . od_file = ?"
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
    SeekDocumentStart();
    if (service_state.abort_flag) return;
    d.page_index[0] = std::ftell(d.doc_fp);
    int32_t counter = 1;
    bool window = false;
    if (d.total_pages > kLoadingWindowPages) {
        const ViewerScreen& s = viewer_screen;
        window = OpenWindow(23, 11, 36, 3, kSingleBox, "", s.attr_window_frame, s.attr_window_text) > 0;
        if (window) {
            PrintAt(2, 2, "Please wait, loading page:");
            screen_state.cur_attr = uint8_t((s.bg_colour << 4) | 15);
        }
    }
    while (counter < d.total_pages && d.end_of_doc == 0 && counter < kPageIndexEntries) {
        if (KeyWaiting()) {
            int16_t key = ReadKey();
            if (key == 27) {
                SetAbortFlag(1);
                break;
            }
            if (key == 0) ReadKey();  // the scan code of an extended key goes with it
        }
        if (window) {
            SetMsgLine1("  %ld", long(counter) + 1);
            PrintAt(28, 2, service_state.msg_line1);
        }
        ReadPage();
        if (service_state.abort_flag) {
            if (window) CloseWindow();
            screen_state.cur_attr = screen_state.normal_attr;
            return;
        }
        d.page_index[counter] = std::ftell(d.doc_fp);
        ++counter;
    }
    if (window) {
        CloseWindow();
        screen_state.cur_attr = screen_state.normal_attr;
    }
    d.total_pages = counter;
    std::fseek(d.doc_fp, d.page_index[0], SEEK_SET);
    ReadPage();
}
