// A test program that runs the viewer's document access on its own, headless, so that its
// screens can be compared: the open sequence with the page index, the jukebox mount message,
// and the wide mode.
//
//   qz_viewer_open_probe open <label> <path> <offset> <pages> <jukebox> [<overlay> [<compress>]]
//   qz_viewer_open_probe mount <label> <jukebox>
//   qz_viewer_open_probe wide
//
// "open" sets the current document as the front end would, runs OpenForView and LoadPages
// and writes "abort=<flag> total_pages=<n> doc_path=<path>" to standard error (standard
// output is the terminal's). "mount" shows the mount message and waits for a key. "wide"
// switches to the wide mode and back, waiting for a key in each.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "fgl/fgl_char.h"
#include "program/qzglobal.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "term/term.h"
#include "viewer/container_reader.h"
#include "viewer/disk_location.h"
#include "viewer/open_sequence.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: qz_viewer_open_probe open|mount|wide ...\n");
    return 2;
}

void SetJukebox(const char* jukebox) {
    fgl_char_assign(qz_doc.jukebox_drive, 1, jukebox);
    qz_doc.jflag = std::strcmp(jukebox, "0") == 0 ? 0 : 1;
}

int Open(int argc, char** argv) {
    if (argc < 7) return Usage();
    if (sql_execute_text(" database tarvello") != 0) {
        std::fprintf(stderr, "%s\n", sql_comm_area.message.c_str());
        return 1;
    }
    fgl_char_assign(qz_doc.doc_label, 11, argv[2]);
    fgl_char_assign(qz_doc.doc_path, 64, argv[3]);
    qz_doc.doc_offset = int16_t(std::atoi(argv[4]));
    qz_doc.doc_pages = int16_t(std::atoi(argv[5]));
    SetJukebox(argv[6]);
    fgl_char_assign(qz_app.overlay_name, 12, argc > 7 ? argv[7] : "INV.FOV");
    fgl_char_assign(qz_app.pages_compressed, 1, argc > 8 ? argv[8] : "N");
    OpenForView();
    if (!service_state.abort_flag) LoadPages();
    std::fprintf(stderr, "abort=%d total_pages=%ld doc_path=%s\n", service_state.abort_flag,
                 long(viewer_doc.total_pages), qz_doc.doc_path);
    CloseDocFile();
    return 0;
}

int Mount(int argc, char** argv) {
    if (argc < 4) return Usage();
    fgl_char_assign(qz_doc.doc_label, 11, argv[2]);
    SetJukebox(argv[3]);
    SetUpScreen();
    ShowMountMessage();
    ReadKey();
    CloseWindow();
    return 0;
}

int Wide() {
    SetUpScreen();
    for (int i = 0; i < 2; ++i) {
        SwitchColumns();
        char text[80];
        std::snprintf(text, sizeof text, "%d rows of %d columns", screen_state.screen_rows,
                      screen_state.screen_cols);
        PrintAt(1, 1, text);
        PrintAt(screen_state.screen_cols, screen_state.screen_rows, "#");
        ReadKey();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (dos_init() != 0) {
        std::fprintf(stderr, "%s\n", dos_last_error());
        return 2;
    }
    term_open("qz_viewer_open_probe");
    std::string mode = argv[1];
    if (mode == "open") return Open(argc, argv);
    if (mode == "mount") return Mount(argc, argv);
    if (mode == "wide") return Wide();
    return Usage();
}
