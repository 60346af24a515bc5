/*
 * Prepares an emulated PC for each test, lets the viewer run against a display that records what
 * it shows, and reads the screen back from video memory. Tests either put lines straight into the
 * page buffers or write a container to a temporary drive C: and have it read, merged and painted.
 * The viewer's state is global, so set-up and tear-down both reset it. The document fixture builds
 * on the plain one and must run its set-up first, because that one initialises DOS without a drive
 * table.
 */
#include "viewer_screen_fixture.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "dos/dos.h"
#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "unit/test_temp_dir.h"
#include "viewer/container_reader.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_display.h"
#include "viewer/viewer_state.h"

uint16_t ViewerTestDisplay::wait_key() {
    // Recorded before the base class hands out the key, so entry i is what the viewer had left on
    // screen when it asked for key i.
    states.push_back({viewer_display.view_col, viewer_display.view_row, viewer_doc.cur_page,
                      viewer_display.page_step, CursorCol(), CursorRow()});
    return FakeDisplay::wait_key();
}

bool ViewerTestDisplay::peek_key(uint16_t* key) {
    // While keys_waiting is false, the queued keys stay hidden from a program that only looks;
    // wait_key still delivers them.
    return keys_waiting && FakeDisplay::peek_key(key);
}

void ViewerTestDisplay::sleep_ms(int) {
    std::vector<uint8_t> now = ScreenBytes();
    // No time passes here. Only a repeat of the latest screen is dropped: pauses on A, A, B, A
    // leave A, B, A.
    if (paused.empty() || paused.back() != now) paused.push_back(now);
}

void ViewerTestDisplay::changed() {
    if (watch_paints) painted.push_back(ScreenBytes());
}

void ViewerScreenTest::SetUp() {
    // NextCase runs SetUp again on the same fixture object, so the recordings and switches of the
    // case before must be cleared by hand.
    display.keys.clear();
    display.screens.clear();
    display.states.clear();
    display.painted.clear();
    display.paused.clear();
    display.watch_paints = false;
    display.keys_waiting = false;
    pc_set_display(&display);
    pc_reset(pc_config{});
    dos_init(nullptr);
    ResetScreenState();
    ResetServiceState();
    ResetViewerState();
    QzResetGlobals();
    InitVideo();
    GetShadowVideoBuffer();
    InitWindowTable();
    LoadWindowBounds();
    // The colours of a document open on a black background.
    screen_state.normal_attr = 0x07;
    screen_state.reverse_attr = 0x70;
    viewer_screen.attr_alert_frame = 0x04;
    viewer_screen.attr_alert_text = 0x0E;
    viewer_screen.attr_window_frame = 0x0A;
    viewer_screen.attr_window_text = 0x0E;
    viewer_doc.cur_page = 1;
    viewer_doc.total_pages = 1;
}

void ViewerScreenTest::TearDown() {
    ResetViewerState();
    ResetScreenState();
    // The display is a member of the fixture and dies with it, so the emulator must let go of it
    // here.
    pc_set_display(nullptr);
}

namespace {
void Fill(PageBuffer& b, const std::vector<std::string>& lines, const char* end) {
    b = PageBuffer{};
    for (size_t i = 0; i < lines.size() && i < size_t(kPageBufferLines); ++i) {
        // The cut comes after the line end is added, so a line of kLineChars characters or more is
        // stored without it. The copy below takes one byte more for the terminating zero.
        std::string s = (lines[i] + end).substr(0, kLineChars);
        std::memcpy(b.line[i], s.c_str(), s.size() + 1);
    }
    b.line_count = int16_t(lines.size());
}
}  // namespace

void ViewerScreenTest::SetOverlay(const std::vector<std::string>& lines) {
    Fill(viewer_doc.overlay_lines, lines, "\n");
}

void ViewerScreenTest::SetPage(const std::vector<std::string>& lines) {
    Fill(viewer_doc.page_lines, lines, "");
}

void ViewerScreenTest::SetLetterOverlay(int n, int width) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back(std::string(size_t(width), char('a' + i % 26)));
    SetOverlay(lines);
}

void ViewerScreenTest::UseWideMode(int rows, int cols) {
    // The mode is made known to the emulator before the switch to it. The screen size, the window
    // edges and the current window's table entry are then set to the same size, so that they
    // agree.
    pc_add_text_mode(pc_text_mode{0x54, rows, cols, false});
    SetVideoMode(0x54);
    screen_state.screen_rows = int16_t(rows);
    screen_state.screen_cols = int16_t(cols);
    screen_state.win_bottom = int16_t(rows);
    screen_state.win_right = int16_t(cols);
    window_table[screen_state.cur_window].bottom = int16_t(rows);
    window_table[screen_state.cur_window].right = int16_t(cols);
}

std::vector<uint8_t> ScreenBytes() {
    pc_screen_view v = pc_view();
    // A copy, so a recorded screen keeps its contents when video memory changes later.
    return std::vector<uint8_t>(v.cells, v.cells + size_t(v.rows) * v.cols * 2);
}

Cell CellIn(const std::vector<uint8_t>& screen, int col, int row, int cols) {
    // The width must be that of the recorded screen, as the bytes do not carry it. Column 15 of
    // row 1 is byte 28, with its attribute at 29; at() throws when the position lies beyond the
    // recording.
    size_t at = (size_t(row - 1) * size_t(cols) + size_t(col - 1)) * 2;
    return {screen.at(at), screen.at(at + 1)};
}

Cell CellAt(int col, int row) {
    pc_screen_view v = pc_view();
    size_t at = (size_t(row - 1) * v.cols + size_t(col - 1)) * 2;
    return {v.cells[at], v.cells[at + 1]};
}

std::string RowText(int row, int col, int n) {
    pc_screen_view v = pc_view();
    std::string s;
    // The end of the row also ends the loop: column 70 with n = 20 on an 80-column screen gives 11
    // characters.
    for (int c = col; c <= v.cols && (n < 0 || c < col + n); ++c) s += char(CellAt(c, row).ch);
    return s;
}

std::string RowAttrs(int row, int col, int n) {
    pc_screen_view v = pc_view();
    std::string s;
    for (int c = col; c <= v.cols && (n < 0 || c < col + n); ++c) s += char(CellAt(c, row).attr);
    return s;
}

int CursorCol() { return pc_view().cursor_col + 1; }
int CursorRow() { return pc_view().cursor_row + 1; }

void ViewerDocumentTest::SetUp() {
    ViewerScreenTest::SetUp();
    dir = MakeTestTempDir("qzviewer.");
    ASSERT_FALSE(dir.empty());
    std::string table = dir + "/qz-drives.conf";
    // The temporary stream is closed at the end of this statement, so the table is complete on
    // disk when dos_init reads it.
    std::ofstream(table) << "C: " << dir << "\n";
    ASSERT_EQ(dos_init(table.c_str()), 0) << dos_last_error();
}

void ViewerDocumentTest::TearDown() {
    ViewerScreenTest::TearDown();
    std::filesystem::remove_all(dir);
}

void ViewerDocumentTest::WriteFile(const std::string& dos_name, const std::string& bytes) {
    std::filesystem::path p = dir;
    std::string rest = dos_name;
    for (char& c : rest)
        if (c == '\\') c = '/';
    // A leading slash is dropped because appending an absolute path would replace the host folder
    // instead of extending it.
    p /= rest.substr(rest[0] == '/' ? 1 : 0);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string ViewerDocumentTest::Page(const std::string& tag, int lines) {
    std::string s;
    for (int i = 0; i < lines; ++i) s += tag + " LINE " + std::to_string(i) + "\n";
    return s + "\f\n";
}

void ViewerDocumentTest::OpenDocument(const std::vector<std::string>& pages, int pages_indexed) {
    std::string bytes;
    for (const std::string& p : pages) bytes += p;
    const std::string path = dir + "/DOC.ODT";
    std::ofstream(path, std::ios::binary) << bytes;
    ViewerDocument& d = viewer_doc;
    d.doc_fp = std::fopen(path.c_str(), "rb");
    ASSERT_NE(d.doc_fp, nullptr);
    const int n = pages_indexed > 0 ? pages_indexed : int(pages.size());
    d.page_index[0] = 0;
    int count = 1;
    // Page 1 starts at offset 0. Each ReadPage leaves the file at the start of the next page,
    // which becomes the next entry: three pages take two reads.
    while (count < n) {
        ReadPage();
        ASSERT_EQ(service_state.abort_flag, 0);
        d.page_index[count++] = std::ftell(d.doc_fp);
        if (d.end_of_doc) break;
    }
    d.total_pages = count;
    // Indexing has moved the file on and may have left a later page in the buffer, so page 1 is
    // read again from the start.
    std::fseek(d.doc_fp, 0, SEEK_SET);
    ReadPage();
    d.cur_page = 1;
    // Merging comes after the read and before the paint, so a test that wants an overlay on page 1
    // sets it before calling OpenDocument.
    MergeOverlay();
    ShowPage(viewer_display.view_col, viewer_display.view_row);
}
