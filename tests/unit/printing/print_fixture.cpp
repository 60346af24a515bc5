/*
 * Prepares what the printing tests work on: a temporary folder mapped as drive C: and as printer
 * ports, a selected printer, a four-line form and a document open in the viewer. SetUp has to come
 * first, because OpenDocument opens its container through the drive table and merges page 1 with
 * the form. A test then adjusts viewer_print, prints, and reads the result with Get or looks for
 * messages with Shown. The viewer and naming state is global, so it is reset both before and after
 * a test.
 */
#include "print_fixture.h"

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dos/dos.h"
#include "program/qzglobal.h"
#include "screen/service_state.h"
#include "unit/test_temp_dir.h"
#include "viewer/container_reader.h"
#include "viewer/output_naming.h"
#include "viewer/overlay_merge.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace fs = std::filesystem;

void PrintTest::SetUp() {
    ScreenTest::SetUp();
    pc_set_display(&display);
    root = MakeTestTempDir("qz_print_");
    ASSERT_FALSE(root.empty());
    // Ports map to files in the temporary folder, but COM1 maps to a command that ends in failure,
    // for the write error. LPT3 is left out on purpose: tests use it as an unmapped port.
    Put("qz-drives.conf",
        "C: c\n"
        "LPT1 lpt1.out\n"
        "LPT2 lpt2.out\n"
        "COM1 |false\n");
    fs::create_directories(root + "/c/QZ/GRAPH/INV");
    ASSERT_EQ(dos_init((root + "/qz-drives.conf").c_str()), 0) << dos_last_error();
    ResetViewerState();
    ResetOutputNaming();
    QzResetGlobals();
    std::strcpy(qz_app.pages_compressed, "N");
    std::strcpy(qz_app.overlay_name, "INV");
    std::strcpy(qz_app.cur_application, "QZI01");
    qz_app.cur_app_seq = 1;
    SetUpScreen();

    // A form of four lines; line 2 holds a masked field at positions 7 to 11.
    PageBuffer& o = viewer_doc.overlay_lines;
    std::strcpy(o.line[0], "|            |\n");
    std::strcpy(o.line[1], "|      \xFE\xFE\xFE\xFE\xFE |\n");
    std::strcpy(o.line[2], "|            |\n");
    std::strcpy(o.line[3], "+------------+\n");
    o.line_count = 4;
    UsePrinter("LASER", "LPT1",
               "\x1b"
               "E",
               66);
    viewer_print.overlay_mode = 1;
}

void PrintTest::TearDown() {
    ResetViewerState();
    ResetOutputNaming();
    unsetenv("USERID");
    fs::remove_all(root);
    dos_init(nullptr);
    ScreenTest::TearDown();
}

void PrintTest::Put(const std::string& rel, const std::string& bytes) {
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // on return. Binary mode keeps line ends as given.
    std::ofstream(p, std::ios::binary) << bytes;
}

// A file that does not exist reads as "", the same as an empty one; Exists tells them apart.
std::string PrintTest::Get(const std::string& rel) const {
    std::ifstream in(fs::path(root) / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool PrintTest::Exists(const std::string& rel) const { return fs::exists(fs::path(root) / rel); }

std::string PrintTest::ThreePages() {
    std::string s;
    for (int p = 1; p <= 3; ++p) s += "P" + std::to_string(p) + " TITLE\n  NAME SECRET\n\f\n";
    return s;
}

void PrintTest::OpenDocument(const std::string& container, int pages) {
    Put("c/DOC.ODT", container);
    ViewerDocument& d = viewer_doc;
    d.doc_fp = dos_fopen("C:\\DOC.ODT", "rb");
    ASSERT_NE(d.doc_fp, nullptr);
    d.page_index[0] = 0;
    // Reads all pages but the last, noting where the next one starts: page 1 of ThreePages is 9 +
    // 14 + 2 bytes, so page 2 starts at 25. A faulty last page is not met here.
    for (int k = 1; k < pages; ++k) {
        ReadPage();
        d.page_index[k] = std::ftell(d.doc_fp);
    }
    d.total_pages = pages;
    std::fseek(d.doc_fp, d.page_index[0], SEEK_SET);
    ReadPage();
    d.cur_page = 1;
    std::strcpy(d.doc_first_line, "FIRST|LINE\n");
    MergeOverlay();
    viewer_print.page_from = 1;
    viewer_print.page_to = d.total_pages;
}

bool PrintTest::Shown(const std::string& text) const {
    for (const auto& screen : display.screens)
        for (int row = 1; row <= 25; ++row)
            if (RowTextIn(screen, row).find(text) != std::string::npos) return true;
    return false;
}

// The set-up bytes may contain zeros, hence the copy by length; with the terminator they must fit
// printer_setup. The output path is overwritten too, so a test sets its own afterwards.
void PrintTest::UsePrinter(const char* name, const char* port, const std::string& setup,
                           int lines) {
    ViewerPrint& v = viewer_print;
    std::snprintf(v.printer_name, sizeof v.printer_name, "%s", name);
    std::snprintf(v.printer_port, sizeof v.printer_port, "%s", port);
    std::memcpy(v.printer_setup, setup.data(), setup.size());
    v.printer_setup[setup.size()] = '\0';
    v.printer_setup_len = int(setup.size());
    v.print_lines = int16_t(lines);
    v.output_path = port;
    v.printer_ready = 1;
}
