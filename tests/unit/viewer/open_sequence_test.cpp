// The open sequence and the page index on the fixture archive: page counts and the loading
// window, Esc during a load, forced masking, the notes key and count, what one document
// leaves to the next, and an open that fails.
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fgl/fgl_char.h"
#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "sql/sql.h"
#include "viewer/container_reader.h"
#include "viewer/open_sequence.h"
#include "viewer/viewer_state.h"
#include "viewer_fixture.h"

namespace {

class OpenSequenceTest : public ViewerTest {
protected:
    static void SetUpTestSuite() {
        BuildArchive("qz_open_", 0);
        // A container longer than the page index.
        std::string pages;
        for (int p = 1; p <= 1800; ++p)
            pages += "  LONG REPORT PAGE " + std::to_string(p) + "\r\n\f\r\n";
        WriteFile("l/REPORT/LONG.ODT", pages);
    }
    static void TearDownTestSuite() { RemoveSuiteFolder(); }
    void SetUp() override {
        ViewerTest::SetUp();
        UseDriveTable("L: l label=LONG0001VOL\n");
        setenv("QZ_D", "C", 1);
        fgl_char_assign(qz_app.overlay_name, 12, "INV.FOV");
        std::strcpy(qz_app.pages_compressed, "N");
    }
    // OpenForView and, when it succeeded, LoadPages.
    void Open(const char* label, const char* path, int offset, int pages) {
        SetDocument(label, path, offset, pages);
        OpenForView();
        if (!service_state.abort_flag) LoadPages();
    }
    std::string Line(int i) const { return viewer_doc.page_lines.line[i]; }
};

TEST_F(OpenSequenceTest, PageCountsAndTheLoadingWindow) {
    const struct {
        const char* label;
        const char* path;
        int offset, pages;
        int32_t total;
        bool window;
    } cases[] = {
        {"ARCH0001VOL", "\\REPORT\\JAN92", 1, 0, 1, false},
        {"ARCH0001VOL", "\\REPORT\\JAN92", 1, -4, 1, false},
        {"ARCH0001VOL", "\\REPORT\\JAN92", 1, 1, 1, false},
        {"ARCH0001VOL", "\\REPORT\\FEB92", 3, 15, 15, false},
        {"ARCH0001VOL", "\\REPORT\\FEB92", 3, 16, 16, true},
        {"LONG0001VOL", "\\REPORT\\LONG", 1, 2000, 1700, true},
        // More pages than the container has left: its end is indexed as one more page.
        {"ARCH0001VOL", "\\REPORT\\FEB92", 23, 5, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.pages));
        display.polled_rows.clear();
        Open(c.label, c.path, c.offset, c.pages);
        ASSERT_EQ(service_state.abort_flag, 0);
        EXPECT_EQ(viewer_doc.total_pages, c.total);
        EXPECT_EQ(viewer_doc.cur_page, 1);
        EXPECT_NE(Line(0).find(c.pages == 2000 ? "PAGE 1\r" : "PAGE    1"), std::string::npos)
            << Line(0);
        EXPECT_EQ(screen_state.window_count, 0);
        if (c.window) {
            ASSERT_EQ(display.polled_rows.size(), size_t(c.total - 1));
            EXPECT_EQ(display.polled_rows[0].substr(23, 26), "Please wait, loading page:");
            EXPECT_EQ(display.polled_rows[1].substr(49, 4), "  2 ");
            const std::string last = "  " + std::to_string(c.total - 1);
            EXPECT_EQ(display.polled_rows.back().substr(49, last.size()), last);
        } else {
            for (const std::string& row : display.polled_rows) EXPECT_EQ(row, std::string(80, ' '));
        }
        // The index leads to every page.
        std::fseek(viewer_doc.doc_fp, viewer_doc.page_index[c.total - 1], SEEK_SET);
        ReadPage();
        if (c.pages == 2000) {
            EXPECT_EQ(Line(0), "  LONG REPORT PAGE 1700\r\n");
        }
        CloseDocFile();
    }
    EXPECT_TRUE(display.screens.empty());
}

// The page index of containers many times the loading's reads, in both forms, leads to where
// the page reader ends each page: pages of every length up to the 99 lines, wide lines split
// in two, blank runs. The second container is opened after the first was read to its end.
TEST_F(OpenSequenceTest, IndexOverManyReadsIsWhereThePageReaderEndsPages) {
    std::mt19937 rng(77);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (const char* form : {"N", "Y"}) {
        const bool compressed = form[0] == 'Y';
        std::string bytes;
        for (int p = 0; p < 1650; ++p) {
            const bool longest = p % 50 == 7;  // 99 lines, none of them split
            const int lines = longest ? 99 : 1 + pick(30);
            for (int l = 0; l < lines; ++l) {
                const bool wide = !longest && l + 1 < lines && pick(8) == 0;
                std::string line(size_t(wide ? 150 + pick(30) : pick(90)), char('A' + l % 26));
                if (compressed && !longest && !line.empty() && pick(3) == 0)
                    line.insert(size_t(pick(int(line.size()))),
                                std::string("\0", 1) + char(1 + pick(100)));
                bytes += line + (l + 1 == lines ? "\f\r\n" : "\r\n");
            }
        }
        std::strcpy(qz_app.pages_compressed, form);
        WriteFile("l/REPORT/MANY.ODT", bytes);
        SCOPED_TRACE(form);
        Open("LONG0001VOL", "\\REPORT\\MANY", 1, 2000);
        ASSERT_NE(viewer_doc.doc_fp, nullptr);
        const int32_t total = viewer_doc.total_pages;
        std::vector<long> index(viewer_doc.page_index, viewer_doc.page_index + total);
        // The same pages, one ReadPage after another.
        std::fseek(viewer_doc.doc_fp, 0, SEEK_SET);
        std::vector<long> expected = {0};
        while (int32_t(expected.size()) < total) {
            ReadPage();
            expected.push_back(std::ftell(viewer_doc.doc_fp));
        }
        EXPECT_EQ(service_state.abort_flag, 0);
        EXPECT_GT(bytes.size(), size_t(10 * 64 * 1024));
        EXPECT_EQ(total, 1652);  // the end of the file, and the empty page there, indexed too
        EXPECT_EQ(index, expected);
        CloseDocFile();
    }
}

TEST_F(OpenSequenceTest, EscDuringTheLoading) {
    display.keys.push_back(Ext(pc_scan_f1));  // dropped, scan code and all
    display.keys.push_back(kKeyEsc);
    Open("ARCH0001VOL", "\\REPORT\\FEB92", 3, 20);
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.total_pages, 2);
    EXPECT_NE(Line(0).find("PAGE    1 OF   20"), std::string::npos) << Line(0);
    EXPECT_EQ(screen_state.window_count, 0);
    EXPECT_TRUE(display.keys.empty());
    EXPECT_NE(viewer_doc.doc_fp, nullptr);  // the caller closes it
}

TEST_F(OpenSequenceTest, NotesKeyAndCount) {
    const struct {
        const char* path;
        int offset;
        const char* note_file;
        int notes;
    } cases[] = {
        {"\\REPORT\\JAN92", 1, "JAN92", 1},
        {"\\REPORT\\JAN92", 4, "JAN92", 0},
        {"\\LEDGER01\\MAR92", 1, "1\\MAR92", 1},
        {"\\INV\\APR92", 1, "92", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Open("ARCH0001VOL", c.path, c.offset, 1);
        ASSERT_EQ(service_state.abort_flag, 0);
        EXPECT_STREQ(viewer_doc.note_file, c.note_file);
        EXPECT_EQ(viewer_doc.notes_exist, c.notes);
        EXPECT_STREQ(qz_doc.doc_path, (std::string("D:") + c.path + ".ODT").c_str());
        CloseDocFile();
    }
    // A path too short for the key gives none, never the previous document's.
    std::strcpy(viewer_doc.note_file, "JAN92");
    fgl_char_assign(qz_doc.doc_path, 64, "\\A\\B");
    MakeFileNames();
    EXPECT_STREQ(viewer_doc.note_file, "");
    EXPECT_STREQ(qz_doc.doc_path, "\\A\\B.ODT");
    // A path of the whole 64 characters: the key is its 11 characters from the ninth on.
    const std::string long_path =
        "\\LEDGER0" + std::string("123456789ABCDEFGHIJ") + std::string(37, 'Z');
    fgl_char_assign(qz_doc.doc_path, 64, long_path);
    MakeFileNames();
    EXPECT_EQ(std::string(viewer_doc.note_file), "123456789AB");
    EXPECT_EQ(std::string(qz_doc.doc_path), long_path);  // no room for the extension
    // A failing count is no notes.
    viewer_doc.notes_exist = 1;
    sql_close_database();
    CountNotes();
    EXPECT_EQ(viewer_doc.notes_exist, 0);
}

TEST_F(OpenSequenceTest, OneDocumentToTheNext) {
    ViewerDisplay& v = viewer_display;
    Open("ARCH0001VOL", "\\REPORT\\JAN92", 1, 3);
    ASSERT_EQ(service_state.abort_flag, 0);
    EXPECT_EQ(viewer_doc.overlay_lines.line_count, 66);
    EXPECT_EQ(viewer_print.overlay_mode, 1);
    EXPECT_EQ(v.masking, 0);
    CloseDocFile();

    // What the user set in the first document.
    const int16_t block[4] = {2, 3, 40, 9};
    std::memcpy(v.marked_block, block, sizeof block);
    v.title_lock = 1;
    v.lock_rows = 3;
    v.greenbar_height = 2;
    v.masking = 1;
    v.view_col = 12;
    v.view_row = 5;
    v.cursor_mode = 1;
    v.block_extending = 1;
    std::strcpy(v.doc_search_text, "ACME");
    viewer_print.print_line_only = 1;
    viewer_screen.normal_mode_on = 0;
    viewer_doc.cur_page = 3;
    qz_app.graphic_app = 1;
    std::strcpy(qz_app.user_attribs, "h");

    Open("ARCH0001VOL", "\\REPORT\\JAN92", 4, 2);
    ASSERT_EQ(service_state.abort_flag, 0);
    EXPECT_EQ(std::memcmp(v.marked_block, block, sizeof block), 0);
    EXPECT_EQ(v.title_lock, 1);
    EXPECT_EQ(v.lock_rows, 3);
    EXPECT_EQ(v.greenbar_height, 2);
    EXPECT_EQ(v.masking, 1);         // kept: not forced, but switched on by the user
    EXPECT_EQ(v.masking_forced, 0);  // a lower-case h forces nothing
    EXPECT_EQ(v.view_col, 0);
    EXPECT_EQ(v.view_row, 0);
    EXPECT_EQ(v.cursor_mode, 0);
    EXPECT_EQ(v.block_extending, 0);
    EXPECT_STREQ(v.doc_search_text, "");
    EXPECT_EQ(viewer_print.print_line_only, 0);
    EXPECT_EQ(viewer_print.overlay_mode, 2);
    EXPECT_EQ(viewer_print.printer_ready, 1);
    EXPECT_EQ(viewer_screen.normal_mode_on, 1);
    EXPECT_EQ(viewer_doc.cur_page, 1);
    CloseDocFile();

    // A capital H forces masking on.
    v.masking = 0;
    std::strcpy(qz_app.user_attribs, "XH");
    Open("ARCH0001VOL", "\\REPORT\\JAN92", 1, 3);
    EXPECT_EQ(v.masking_forced, 1);
    EXPECT_EQ(v.masking, 1);
}

TEST_F(OpenSequenceTest, FailedStepsEndTheOpen) {
    // The user gives up at the disk prompt: nothing is opened and the overlay is not read.
    display.keys.push_back(kKeyEsc);
    Open("ARCH0009VOL", "\\REPORT\\JUN92", 1, 1);
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);
    EXPECT_EQ(viewer_doc.overlay_lines.line_count, 0);
    EXPECT_EQ(viewer_print.setup_read, 1);

    // A missing overlay closes the container.
    fgl_char_assign(qz_app.overlay_name, 12, "NONE.FOV");
    display.keys.push_back(Ascii(' '));
    Open("ARCH0001VOL", "\\REPORT\\JAN92", 1, 3);
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);

    // A page of 100 lines is refused while loading; the next open starts afresh.
    fgl_char_assign(qz_app.overlay_name, 12, "INV.FOV");
    display.keys.push_back(Ascii(' '));
    Open("ARCH0001VOL", "\\REPORT\\BIG92", 2, 1);
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);
    EXPECT_STREQ(service_state.msg_line1, "Total Data Lines Exceeds 100. --> Proc(ReadPage)");
    Open("ARCH0001VOL", "\\REPORT\\BIG92", 1, 1);
    EXPECT_EQ(service_state.abort_flag, 0);
    EXPECT_EQ(viewer_doc.page_lines.line_count, 99);
    CloseDocFile();
    // The same page met while the index is built (the key that answers its message is typed
    // when the message waits: a key typed before would be dropped by the loading).
    display.on_wait = [this] { display.keys.push_back(Ascii(' ')); };
    size_t shots = display.screens.size();
    Open("ARCH0001VOL", "\\REPORT\\BIG92", 1, 3);
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);
    EXPECT_EQ(display.screens.size(), shots + 1);
    EXPECT_STREQ(service_state.msg_line1, "Total Data Lines Exceeds 100. --> Proc(ReadPage)");
}

}  // namespace
