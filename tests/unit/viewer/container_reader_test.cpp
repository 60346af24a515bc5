// Page reading from containers written by the test: line and page ends, the 160-character
// split, blank runs of the compressed form, the 99-line limit and the document start.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "screen/service_state.h"
#include "screen_fixture.h"
#include "viewer/container_reader.h"
#include "viewer/open_sequence.h"
#include "viewer/viewer_state.h"

namespace fs = std::filesystem;

namespace {

using Page = std::vector<std::string>;

class ContainerTest : public ScreenTest {
protected:
    std::string file_;
    void SetUp() override {
        ScreenTest::SetUp();
        ResetViewerState();
        QzResetGlobals();
        file_ =
            (fs::temp_directory_path() / ("qz_odt_" + std::to_string(getpid()) + ".ODT")).string();
    }
    void TearDown() override {
        ResetViewerState();
        fs::remove(file_);
        ScreenTest::TearDown();
    }
    void Open(const std::string& bytes, bool compressed) {
        std::ofstream(file_, std::ios::binary) << bytes;
        std::strcpy(qz_app.pages_compressed, compressed ? "Y" : "N");
        viewer_doc.doc_fp = std::fopen(file_.c_str(), "rb");
        ASSERT_NE(viewer_doc.doc_fp, nullptr);
    }
    Page CurrentPage() const {
        Page p;
        for (int i = 0; i < viewer_doc.page_lines.line_count; ++i)
            p.push_back(viewer_doc.page_lines.line[i]);
        return p;
    }
    // Every page up to the end of the file.
    std::vector<Page> ReadAll() {
        std::vector<Page> pages;
        do {
            int16_t n = ReadPage();
            EXPECT_EQ(n, viewer_doc.page_lines.line_count);
            pages.push_back(CurrentPage());
        } while (!viewer_doc.end_of_doc && pages.size() < 50);
        return pages;
    }
};

// pages lists the stored lines of each page. A trailing "" is the empty line met at the end of the
// file after a last line feed; a last line without a line feed is followed by none.
struct PageCase {
    const char* what;
    std::string bytes;
    bool compressed;
    std::vector<Page> pages;
};

// The length is passed because a string made from a bare literal would stop at its first byte 0;
// it must count such bytes, so "A\n\0" is 3.
std::string S(const char* p, size_t n) { return std::string(p, n); }
std::string X(size_t n, char c = 'x') { return std::string(n, c); }

TEST_F(ContainerTest, LinesAndPagesOfBothForms) {
    const std::vector<PageCase> cases = {
        {"form feed with text after it ends the page with that whole line",
         "a\r\n\fHEAD\r\nb\n",
         false,
         {{"a\r\n", "\fHEAD\r\n"}, {"b\n", ""}}},
        {"last page without form feed ends at the end of the file",
         "a\f\nb",
         false,
         {{"a\f\n"}, {"b"}}},
        {"a line of 160 with its line feed is one stored line",
         X(159) + "\n",
         false,
         {{X(159) + "\n", ""}}},
        {"a line of 161 goes on in the next stored line",
         X(160) + "\n",
         false,
         {{X(160), "\n", ""}}},
        {"a plain NUL ends the stored line's text",
         S("ab\0cd\nef\n", 9),
         false,
         {{"ab", "ef\n", ""}}},
        {"an empty file is one empty page", "", false, {{""}}},
        {"blank runs: 5, 0 = 26, 255 = 32",
         S("\0\5A\0\0B\0\xff"
           "C\n",
           10),
         true,
         {{"     A" + X(26, ' ') + "B" + X(32, ' ') + "C\n", ""}}},
        {"counts 10 and 12 are no line or page end",
         S("\0\nA\0\fB\nC\f\n", 10),
         true,
         {{X(10, ' ') + "A" + X(12, ' ') + "B\n", "C\f\n"}, {""}}},
        {"a run past column 160 is cut and not carried on",
         X(150) + S("\0\x14Z\n", 4),
         true,
         {{X(150) + X(10, ' '), "Z\n", ""}}},
        {"a 0 as the last byte adds no blanks", S("A\n\0", 3), true, {{"A\n", ""}}},
        {"compressed: a line of 161 goes on", X(160) + "\n", true, {{X(160), "\n", ""}}},
        {"compressed: last page without form feed", "a\f\nb", true, {{"a\f\n"}, {"b"}}},
        {"carriage returns are ordinary bytes; byte 26 is no end",
         "a\x1a\rb\r\n\f",
         false,
         {{"a\x1a\rb\r\n", "\f"}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.bytes, c.compressed);
        EXPECT_EQ(ReadAll(), c.pages);
        EXPECT_EQ(viewer_doc.end_of_doc, 1);
        EXPECT_EQ(service_state.abort_flag, 0);
        CloseDocFile();
    }
}

// n counts the last line too: Lines(99, "\f\n") is 98 plain lines and the form feed line.
std::string Lines(int n, const char* last) {
    std::string s;
    for (int i = 1; i < n; ++i) s += "line\n";
    return s + last;
}

TEST_F(ContainerTest, NinetyNineLinesAreAcceptedAndAHundredRefused) {
    Open(Lines(99, "\f\n") + "next\n", false);
    EXPECT_EQ(ReadPage(), 99);
    EXPECT_EQ(viewer_doc.end_of_doc, 0);
    EXPECT_EQ(ReadPage(), 2);
    EXPECT_EQ(service_state.abort_flag, 0);
    EXPECT_TRUE(display.screens.empty());
    CloseDocFile();

    // Refused even though the 100th line holds the form feed.
    Open(Lines(100, "\f\n"), false);
    // Queued beforehand, because the refusal shows a message box that waits for a key inside
    // ReadPage.
    display.keys.push_back(Ascii(' '));
    EXPECT_EQ(ReadPage(), 100);
    EXPECT_EQ(viewer_doc.page_lines.line_count, 100);
    EXPECT_STREQ(viewer_doc.page_lines.line[99], "\f\n");
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);
    EXPECT_STREQ(service_state.msg_line1, "Total Data Lines Exceeds 100. --> Proc(ReadPage)");
    ASSERT_EQ(display.screens.size(), 1u);
    std::string shown;
    for (int r = 1; r <= 25; ++r) shown += RowTextIn(display.screens[0], r) + "\n";
    EXPECT_NE(shown.find("Total Data Lines Exceeds 100. --> Proc(ReadPage)"), std::string::npos);
    EXPECT_NE(shown.find("Contact the System Administrator."), std::string::npos);
}

TEST_F(ContainerTest, HeaderLineTest) {
    const struct {
        const char* line;
        bool header;
    } cases[] = {
        {"A|B|C|D|E\n", true}, {"|||||", true},           {"QZI01|1|1002|Q|19920301", true},
        {"A|B|C|DD|E", false}, {"A|B|C|", false},         {"A|B|C||", false},
        {"A|B|C|D", false},    {"no bars at all", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDocumentHeader(c.line), c.header) << c.line;
}

// Pages "P1".."P4" of one line each; page 3 starts a document with a header.
const char* const kFourPages = "P1\f\nP2\f\nA|B|C|D|E\nFOLLOWER\nP3\f\nP4\f\n";

TEST_F(ContainerTest, DocumentStartByOffset) {
    const struct {
        int16_t offset;
        const char* first_page;
        const char* work_line;
    } cases[] = {
        {-3, "P1\f\n", "P1\f\n"},
        {0, "P1\f\n", "P1\f\n"},
        {1, "P1\f\n", "P1\f\n"},
        {2, "P2\f\n", "P2\f\n"},
        // The header and its follower are skipped; work_line holds the follower.
        {3, "P3\f\n", "FOLLOWER\n"},
        {4, "P4\f\n", "P4\f\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        Open(kFourPages, false);
        qz_doc.doc_offset = c.offset;
        SeekDocumentStart();
        EXPECT_STREQ(viewer_doc.work_line, c.work_line);
        EXPECT_STREQ(viewer_doc.doc_first_line, c.work_line);
        ReadPage();
        EXPECT_EQ(CurrentPage(), Page{c.first_page});
        CloseDocFile();
    }
}

TEST_F(ContainerTest, DocumentStartAtAndBeyondTheEnd) {
    // An offset beyond the end: skipping stops at the end, the header test reads nothing
    // and leaves work_line as it was.
    Open(kFourPages, false);
    std::strcpy(viewer_doc.work_line, "before");
    qz_doc.doc_offset = 40;
    SeekDocumentStart();
    EXPECT_STREQ(viewer_doc.work_line, "before");
    EXPECT_STREQ(viewer_doc.doc_first_line, "");
    EXPECT_TRUE(std::feof(viewer_doc.doc_fp));
    CloseDocFile();

    // A header that is the file's last line: the second read finds nothing.
    Open("P1\f\nA|B|C|D|E", false);
    qz_doc.doc_offset = 2;
    SeekDocumentStart();
    EXPECT_STREQ(viewer_doc.work_line, "A|B|C|D|E");
    EXPECT_EQ(ReadPage(), 1);
    EXPECT_EQ(CurrentPage(), Page{""});
    CloseDocFile();

    // A header longer than 254 characters: the second read takes the rest of that line.
    std::string header = "A|B|C|D|" + X(300) + "\n";
    Open(header + "P1\f\n", false);
    qz_doc.doc_offset = 1;
    SeekDocumentStart();
    // The header has 8 + 300 + 1 = 309 characters: the first read takes 254, so work_line is left
    // with 54 x and the line feed, and the next page starts at P1.
    EXPECT_EQ(std::string(viewer_doc.work_line), header.substr(254));
    ReadPage();
    EXPECT_EQ(CurrentPage(), Page{"P1\f\n"});
}

TEST_F(ContainerTest, HeaderIsPlainTextInTheCompressedForm) {
    // A byte 0 in the follower would be a blank run in a page; the header reads stay plain.
    Open(S("P1\f\nA|B|C|D|E\nF\0\x05X\nP2\0\3Y\f\n", 26), true);
    qz_doc.doc_offset = 2;
    SeekDocumentStart();
    // The comparison ends at the follower's byte 0; the line has still been read through its line
    // feed, as the page after it starts at P2.
    EXPECT_STREQ(viewer_doc.work_line, "F");
    ReadPage();
    EXPECT_EQ(CurrentPage(), Page{"P2   Y\f\n"});
}

TEST_F(ContainerTest, RefusedPageWhileSkippingStopsTheSeek) {
    Open(Lines(100, "\f\n") + "P2\f\n", false);
    display.keys.push_back(Ascii(' '));
    // Offset 2 makes page 1 the one to skip, and that page has 100 lines. ReadPage closes the
    // file, so the seek must stop before it reads on.
    qz_doc.doc_offset = 2;
    SeekDocumentStart();
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);
}

}  // namespace

namespace {

// The page reader takes whole lines from the stream's buffer; read a line with fgets (plain)
// or a byte with getc (compressed) at a time, by its rules, a page reads as here.
struct OneByOnePage {
    Page lines;
    bool end = false;
};

OneByOnePage ReadOneByOne(FILE* fp, bool compressed) {
    OneByOnePage page;
    bool form_feed = false;
    while (!page.end && !form_feed && page.lines.size() < 100) {
        char out[161] = {};
        if (!compressed) {
            if (!std::fgets(out, sizeof out, fp)) {
                out[0] = '\0';
                page.end = true;
            } else if (std::feof(fp)) {
                page.end = true;
            }
        } else {
            int len = 0;
            while (len < 160) {
                int c = std::getc(fp);
                if (c == EOF) {
                    page.end = true;
                    break;
                }
                if (c != 0) {
                    out[len++] = char(c);
                    if (c == '\n') break;
                    continue;
                }
                int n = std::getc(fp);
                if (n == EOF) {
                    page.end = true;
                    break;
                }
                n = n == 0 ? 26 : n == 255 ? 32 : n;
                n = std::min(n, 160 - len);
                std::memset(out + len, ' ', size_t(n));
                len += n;
            }
            out[len] = '\0';
        }
        page.lines.push_back(out);
        if (std::strchr(out, '\f')) form_feed = true;
    }
    return page;
}

// A random container: lines short and long (past the 160-character split), with carriage
// returns, form feeds at the start, inside and at the end of lines, bytes 0 and 26, runs of
// blank-run codes in the compressed form, pages too long to be accepted, and a last line
// with or without its line feed.
std::string RandomContainer(std::mt19937& rng, bool compressed) {
    std::string bytes;
    const int lines = int(rng() % 400);
    for (int l = 0; l < lines; ++l) {
        const unsigned shape = rng() % 10;
        const int len = shape == 0   ? int(rng() % 400)
                        : shape == 1 ? 155 + int(rng() % 10)
                                     : int(rng() % 90);
        for (int j = 0; j < len; ++j) {
            const unsigned r = rng() % 64;
            if (r == 0)
                bytes += '\f';
            else if (r == 1)
                bytes += '\r';
            else if (r == 2)
                bytes += char(26);
            else if (r == 3 && compressed) {
                bytes += '\0';
                const char counts[] = {0, 1, 5, 10, 12, 26, char(200), char(255)};
                bytes += counts[rng() % sizeof counts];
            } else if (r == 3)
                bytes += '\0';
            else if (r == 4)
                bytes += char(0xC4);
            else
                bytes += char('A' + r % 26);
        }
        if (rng() % 50 == 0) bytes += '\f';
        if (rng() % 200 == 0) bytes += std::string(120, '\n');  // a page past the limit
        bytes += '\n';
    }
    if (rng() % 2 && !bytes.empty()) bytes.pop_back();
    if (compressed && rng() % 8 == 0) bytes += '\0';  // a blank-run code cut by the end
    return bytes;
}

TEST_F(ContainerTest, WholeLinesReadAsOneLineOrByteAtATime) {
    std::mt19937 rng(1700);
    // Stream buffers of every kind, so that lines and blank-run codes cross the buffer's end.
    const struct {
        int mode;
        size_t size;
    } buffers[] = {{_IONBF, 0}, {_IOFBF, 7}, {_IOFBF, 64}, {_IOFBF, 4096}};
    for (int trial = 0; trial < 160; ++trial) {
        const bool compressed = trial % 2 == 1;
        const auto& buffer = buffers[size_t(trial / 2) % std::size(buffers)];
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string bytes = RandomContainer(rng, compressed);
        Open(bytes, compressed);
        std::vector<char> room(buffer.size + 1);
        std::setvbuf(viewer_doc.doc_fp, buffer.mode == _IONBF ? nullptr : room.data(), buffer.mode,
                     buffer.size);
        FILE* ref = std::fopen(file_.c_str(), "rb");
        ASSERT_NE(ref, nullptr);
        service_state.abort_flag = 0;
        for (int page = 1; page < 1000; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const OneByOnePage want = ReadOneByOne(ref, compressed);
            if (want.lines.size() == 100) display.keys.push_back(Ascii(' '));
            const int16_t count = ReadPage();
            ASSERT_EQ(count, int16_t(want.lines.size()));
            ASSERT_EQ(CurrentPage(), want.lines);
            ASSERT_EQ(viewer_doc.end_of_doc, want.end ? 1 : 0);
            if (count == 100) {
                // Refused: the reader has closed the container and ends the action.
                EXPECT_EQ(service_state.abort_flag, 1);
                EXPECT_EQ(viewer_doc.doc_fp, nullptr);
                break;
            }
            ASSERT_EQ(std::ftell(viewer_doc.doc_fp), std::ftell(ref));
            ASSERT_EQ(std::feof(viewer_doc.doc_fp) != 0, std::feof(ref) != 0);
            if (want.end) break;
        }
        std::fclose(ref);
        CloseDocFile();
    }
}

// A container whose reads fail (a directory opened as the stream fails every read with
// EISDIR): the page reader, the document start and the loading each report the cause and
// close the stream, so that the document is never shown or printed as an empty one.
TEST_F(ContainerTest, AReadErrorIsReportedWithItsCause) {
    const std::string folder = file_ + ".d";
    fs::create_directories(folder);
    const struct {
        const char* what;
        bool compressed;
        void (*read)();
    } cases[] = {
        {"plain page", false, [] { ReadPage(); }},
        {"compressed page", true, [] { ReadPage(); }},
        {"document start", false, SeekDocumentStart},
        {"loading", false, LoadPages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(qz_app.pages_compressed, c.compressed ? "Y" : "N");
        std::strcpy(qz_doc.doc_path, "D:\\REPORT\\JAN92.ODT");
        qz_doc.doc_pages = 20;
        viewer_doc.doc_fp = std::fopen(folder.c_str(), "rb");
        ASSERT_NE(viewer_doc.doc_fp, nullptr);
        service_state.abort_flag = 0;
        display.keys.push_back(Ascii(' '));
        const size_t shots = display.screens.size();
        c.read();
        EXPECT_STREQ(service_state.msg_line1,
                     "File D:\\REPORT\\JAN92.ODT could not be read (21) --> Proc(ReadPage)");
        EXPECT_EQ(service_state.abort_flag, 1);
        EXPECT_EQ(viewer_doc.doc_fp, nullptr);
        ASSERT_EQ(display.screens.size(), shots + 1);
        std::string shown;
        for (int r = 1; r <= 25; ++r) shown += RowTextIn(display.screens[shots], r) + "\n";
        EXPECT_NE(shown.find("could not be read (21)"), std::string::npos) << shown;
    }
    fs::remove_all(folder);
}

}  // namespace
