// The text search in one hit document: the case-free line match, the pages a search reads
// and the keys it takes, the question for a disk that is not in a drive, and the page
// starts remembered within one search over the hits, which must find exactly what a search
// from the container's start finds.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive_data.h"
#include "front/batch_flags.h"
#include "odt_writer.h"
#include "screen/copy_file.h"
#include "screen/service_state.h"
#include "unit/hitlist/hit_list_fixture.h"
#include "viewer/container_reader.h"
#include "viewer/hit_text_search.h"
#include "viewer/local_cache.h"
#include "viewer/search_container.h"
#include "viewer/viewer_state.h"

namespace {

constexpr uint16_t kEsc = 0x011B, kEnter = 0x1C0D, kSpace = 0x3920;

TEST(TextSearchMatch, LinesMatchWithoutRegardToCase) {
    struct Case {
        const char* search_text;
        const char* line;
        bool found;
    } cases[] = {
        {"total", "  TOTAL DUE      12.00\r\n", true},
        {"total   ", "  Total due\r\n", true},  // trailing blanks are dropped
        {"  total", "TOTAL\r\n", false},        // leading blanks take part
        {"  total", "  tOtAl\r\n", true},
        {"   ", "any line\r\n", true},  // blanks only: found everywhere
        {"   ", "", true},
        {"due\r", "TOTAL DUE\r\n", true},       // the line's own end bytes are there
        {"\xE9t\xE9", "\xC9T\xC9\r\n", false},  // only a to z change case
        {"\xE9T\xE9", "\xE9t\xE9\r\n", true},
        {"line one", "LINE\r\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineHasPattern(c.line, TextSearchPattern(c.search_text)), c.found)
            << '"' << c.search_text << "\" in \"" << c.line << '"';
}

// One document of five pages in a container of its own, opened as doc_fp.
class SearchPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc_reset();
        ResetServiceState();
        ResetViewerState();
        QzResetGlobals();
        fx_odt_document doc;
        for (int p = 1; p <= 5; ++p)
            doc.pages.push_back(
                {"SHEET " + std::to_string(p), "line two", p == 4 ? "NEEDLE" : "line"});
        path_ = std::filesystem::temp_directory_path() /
                ("qz_search_pages_" + std::to_string(getpid()));
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string bytes = fx_encode_odt({doc}, false, true);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        fgl_char_assign(qz_app.pages_compressed, 1, "N");
    }
    void TearDown() override {
        CloseDocFile();
        std::filesystem::remove(path_);
    }
    int16_t Search(const char* text, int16_t pages, const std::vector<uint16_t>& keys) {
        viewer_doc.doc_fp = std::fopen(path_.c_str(), "rb");
        EXPECT_NE(viewer_doc.doc_fp, nullptr);
        fgl_char_assign(qz_exchange.search_text, 74, text);
        qz_doc.doc_pages = pages;
        qz_exchange.search_result = 0;
        for (uint16_t k : keys) pc_key_push(k);
        SearchPages();
        CloseDocFile();
        return qz_exchange.search_result;
    }
    std::filesystem::path path_;
};

TEST_F(SearchPagesTest, PagesReadAndKeysTaken) {
    struct Case {
        const char* what;
        const char* text;
        int16_t pages;
        std::vector<uint16_t> keys;
        int16_t result;
    } cases[] = {
        {"on page 4 of 4", "needle", 4, {}, 1},
        {"on page 4, 3 pages searched", "needle", 3, {}, 0},
        {"page 1 only for 0 pages", "sheet 2", 0, {}, 0},
        {"page 1 only for 1 page", "sheet 1", 1, {}, 1},
        {"past the last page", "needle", 9, {}, 1},
        {"not there", "haystack", 9, {}, 0},
        {"Esc stops", "haystack", 9, {kEsc}, 27},
        {"Esc after the line that matched", "sheet 1", 5, {kEsc}, 27},
        {"another key is dropped", "needle", 5, {kSpace}, 1},
        {"Esc and then another key", "needle", 5, {kEsc, kSpace}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Search(c.text, c.pages, c.keys), c.result) << c.what;
        EXPECT_FALSE(pc_key_waiting()) << c.what << ": a key was left";
        while (pc_key_waiting()) pc_key_wait();
    }
}

// The fixture archive's disks and documents, searched as the search over the hits does.
class SearchDocumentTest : public HitListTest {
protected:
    void SetUp() override {
        HitListTest::SetUp();
        ResetServiceState();
        ResetViewerState();
        StartTextSearchPass();
    }
    void TearDown() override {
        CloseDocFile();
        HitListTest::TearDown();
    }
    // The current document as RereadHit and LookUpJukebox leave it.
    static void SetDocument(const fx_container& c, int offset, const fx_doc& d) {
        fgl_char_assign(qz_doc.doc_label, 11, c.label);
        fgl_char_assign(qz_doc.doc_path, 64, "\\" + c.od_dir + "\\" + c.od_file);
        qz_doc.doc_offset = int16_t(offset);
        qz_doc.doc_pages = int16_t(d.pages);
        bool jukebox = c.host_dir.rfind("j/", 0) == 0;
        fgl_char_assign(qz_doc.jukebox_drive, 1, jukebox ? "J" : "0");
        qz_doc.jflag = jukebox ? 1 : 0;
        fgl_char_assign(qz_app.pages_compressed, 1, fx_app_compressed(c.app) ? "Y" : "N");
    }
    static int16_t Search(const std::string& text) {
        fgl_char_assign(qz_exchange.search_text, 74, text);
        qz_exchange.search_result = 0;
        fgl_call_void(SearchDocumentText);
        return qz_exchange.search_result;
    }
};

// Every document of a container holds its own scan date: searching each document of the
// container for each date, in any order within one pass, finds a date in its own document
// only. Documents with header lines, a last page without a form feed and compressed pages
// all stand between remembered page starts.
TEST_F(SearchDocumentTest, RememberedPageStartsFindWhatTheContainerHolds) {
    const std::vector<std::string> files = {"FEB92", "JAN92", "C0101", "C0102", "C0301", "I1601"};
    size_t searched = 0;
    for (const fx_container& c : fx_archive_data().containers) {
        bool wanted = false;
        for (const std::string& f : files) wanted = wanted || c.od_file == f;
        if (!wanted) continue;
        ++searched;
        std::vector<int> offsets;
        int offset = 1;
        for (const fx_doc& d : c.docs) {
            offsets.push_back(offset);
            offset += d.pages;
        }
        for (size_t want = 0; want < c.docs.size(); ++want) {
            for (size_t at = c.docs.size(); at-- > 0;) {
                SetDocument(c, offsets[at], c.docs[at]);
                int16_t got = Search("document date " + c.docs[want].od_date);
                EXPECT_EQ(got, want == at ? 1 : 0)
                    << c.od_file << ": date of document " << want + 1 << " in document " << at + 1;
            }
        }
    }
    EXPECT_EQ(searched, files.size());
}

// Header lines that the page reader splits otherwise than the header test reads them (a
// form feed in the follower, a line longer than a stored line, a blank run's count that is a
// line feed): within a pass each document is found exactly as from the container's start.
TEST_F(SearchDocumentTest, OddHeadersFindWhatASearchFromTheStartFinds) {
    struct Odd {
        const char* what;
        std::string header, follower;
        bool compressed;
    } odds[] = {
        {"form feed in the follower", "QZI01|1|1|Q|19920101", "LOADED \f HERE", false},
        {"long header line", "QZI01|1|1|Q|" + std::string(200, 'H'), "LOADED", false},
        {"count byte 10 in the follower", "QZI01|1|1|Q|19920101", std::string("A\0\nB", 4), true},
    };
    std::filesystem::create_directories(*dir_ + "/d/ODD");
    for (const Odd& o : odds) {
        std::vector<fx_odt_document> docs(4);
        for (int d = 0; d < 4; ++d) {
            if (d % 2 == 0) {
                docs[size_t(d)].header = o.header;
                docs[size_t(d)].header_follower = o.follower;
            }
            for (int p = 1; p <= 2; ++p)
                docs[size_t(d)].pages.push_back(
                    {"DOC" + std::to_string(d) + " PAGE" + std::to_string(p), "text"});
        }
        std::string bytes = fx_encode_odt(docs, o.compressed, true);
        std::FILE* f = std::fopen((*dir_ + "/d/ODD/ODD.ODT").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        auto search = [&](int offset, const std::string& text) {
            fgl_char_assign(qz_doc.doc_label, 11, "ARCH0001VOL");
            fgl_char_assign(qz_doc.doc_path, 64, "\\ODD\\ODD");
            qz_doc.doc_offset = int16_t(offset);
            qz_doc.doc_pages = 2;
            fgl_char_assign(qz_doc.jukebox_drive, 1, "0");
            qz_doc.jflag = 0;
            fgl_char_assign(qz_app.pages_compressed, 1, o.compressed ? "Y" : "N");
            return Search(text);
        };
        std::vector<int16_t> fresh, pass;
        for (int offset = 1; offset <= 9; ++offset)
            for (int d = 0; d < 4; ++d) {
                StartTextSearchPass();
                fresh.push_back(search(offset, "DOC" + std::to_string(d) + " "));
            }
        StartTextSearchPass();
        for (int offset = 1; offset <= 9; ++offset)
            for (int d = 0; d < 4; ++d)
                pass.push_back(search(offset, "DOC" + std::to_string(d) + " "));
        EXPECT_EQ(pass, fresh) << o.what;
        int found = 0;
        for (int16_t r : fresh) found += r == 1;
        EXPECT_GE(found, 4) << o.what;
    }
}

// Writes a file in one step, as a program that renames a finished copy into place does.
void WriteFileAt(const std::string& path, const std::string& bytes) {
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::filesystem::rename(part, path);
}

// Keys for the messages of refused pages, none while pages are searched.
class MessageKeys : public pc_display {
public:
    uint16_t wait_key() override {
        ++messages;
        return kSpace;
    }
    bool peek_key(uint16_t*) override { return false; }
    void sleep_ms(int) override {}
    int messages = 0;
};

// Random container bytes: header lines (some that the page reader splits otherwise), plain
// and compressed pages, long lines, bytes 0, form feeds inside lines, pages of 97 to 100
// stored lines, a last page with or without its form feed.
std::string RandomContainer(std::mt19937& rng, bool compressed, int& pages) {
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char* words[] = {"needle", "NEEDLE", "Needle two", "hay", "stack", "TOTAL", "x", "|"};
    auto line = [&](bool long_page) {
        std::string l;
        const int kind = pick(20);
        if (kind == 0)
            l = std::string(150 + size_t(pick(30)), 'L') + words[pick(8)];
        else
            for (int w = pick(6); w >= 0; --w)
                l += std::string(size_t(pick(3) ? 1 : pick(40)), ' ') + words[pick(8)];
        if (kind == 1) l.insert(size_t(pick(int(l.size()) + 1)), 1, '\0');
        if (kind == 2 && !long_page) l += "\f TRAILER needle";
        if (!compressed) return l + "\r\n";
        std::string out;
        for (size_t i = 0; i < l.size();) {
            size_t j = i;
            while (j < l.size() && l[j] == ' ') ++j;
            if (j - i >= 2 && pick(3)) {
                out += '\0';
                out += char(pick(4) == 0 ? pick(256) : int(j - i));
                i = j;
            } else if (l[i] == '\0') {
                out += std::string("\0\x03", 2);
                ++i;
            } else {
                out += l[i++];
            }
        }
        return out + "\r\n";
    };
    std::string bytes;
    pages = 0;
    for (int d = pick(5) + 1; d > 0; --d) {
        if (pick(2)) {
            bytes += "QZI01|1|7|Q|19920101\r\n";
            const int follower = pick(6);
            bytes += follower == 0   ? std::string("LOADED \f HERE\r\n")
                     : follower == 1 ? std::string(170, 'F') + "\r\n"
                                     : std::string("LOADED 1992 needle\r\n");
        }
        for (int p = pick(4) + 1; p > 0; --p, ++pages) {
            const int shape = pick(8);
            const int lines = shape < 2 ? 96 + pick(5) : 1 + pick(8);
            for (int i = 1; i < lines; ++i) bytes += line(lines > 90);
            bytes += "\f\r\n";
        }
    }
    if (pick(2)) bytes += line(false);  // a last page without its form feed
    return bytes;
}

// The search in blocks within one pass, with the page starts remembered from the other hits
// of each container, finds exactly what the line-by-line search finds reading each document
// from its container's start, and shows the same messages.
TEST_F(SearchDocumentTest, BlockSearchInAPassFindsWhatReadingFromTheStartFinds) {
    std::filesystem::create_directories(*dir_ + "/d/RND");
    std::mt19937 rng(20270101);
    MessageKeys keys;
    pc_set_display(&keys);
    int found = 0, refused = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const bool compressed = round % 3 == 1;
        int pages = 0;
        const std::string bytes = RandomContainer(rng, compressed, pages);
        std::FILE* f = std::fopen((*dir_ + "/d/RND/RND.ODT").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // Documents in disk order: every page start and a few past the end, of 0 to 5 pages.
        std::vector<std::pair<int, int>> docs;
        for (int offset = 1; offset <= pages + 2; ++offset)
            if (rng() % 3 != 0) docs.push_back({offset, int(rng() % 6)});
        const char* texts[] = {"needle",         "needle two", "  needle", "total",
                               "trailer needle", "fff",        "   "};
        const char* text = texts[rng() % 7];
        auto search = [&](const std::pair<int, int>& d) {
            fgl_char_assign(qz_doc.doc_label, 11, "ARCH0001VOL");
            fgl_char_assign(qz_doc.doc_path, 64, "\\RND\\RND");
            qz_doc.doc_offset = int16_t(d.first);
            qz_doc.doc_pages = int16_t(d.second);
            fgl_char_assign(qz_doc.jukebox_drive, 1, "0");
            qz_doc.jflag = 0;
            fgl_char_assign(qz_app.pages_compressed, 1, compressed ? "Y" : "N");
            return Search(text);
        };
        std::vector<int16_t> alone, pass;
        hit_search.block_search = false;
        keys.messages = 0;
        for (const auto& d : docs) {
            StartTextSearchPass();
            alone.push_back(search(d));
        }
        const int alone_messages = keys.messages;
        hit_search.block_search = true;
        keys.messages = 0;
        StartTextSearchPass();
        for (const auto& d : docs) pass.push_back(search(d));
        EndTextSearchPass();
        EXPECT_EQ(pass, alone) << text;
        EXPECT_EQ(keys.messages, alone_messages) << text;
        for (int16_t r : alone) found += r == 1;
        refused += alone_messages > 0;
    }
    pc_set_display(nullptr);
    hit_search.block_search = true;
    // The rounds found documents and refused pages.
    EXPECT_GT(found, 30);
    EXPECT_GT(refused, 5);
}

int cache_copies = 0;
int16_t CountedCopy(const char* source, const char* destination) {
    ++cache_copies;
    return CopyFile(source, destination);
}

// On a multi-user installation the pass copies a container into the cache once for the run
// of hits that share it, and goes on reading its own copy when another program puts another
// document in CACHE.FIL meanwhile.
TEST_F(SearchDocumentTest, AMultiUserPassCopiesEachRunOfAContainerOnce) {
    ASSERT_EQ(sql_execute_text(" update sys_def set multiuser = 1"), 0);
    setenv("QZ_CACHE", "C:\\QZ", 1);
    local_cache.copy_file = CountedCopy;
    cache_copies = 0;
    std::vector<const fx_container*> two;
    for (const fx_container& c : fx_archive_data().containers)
        if (c.host_dir == "d" && c.docs.size() >= 2 && fx_app_compressed(c.app) == false &&
            two.size() < 2)
            two.push_back(&c);
    ASSERT_EQ(two.size(), 2u);
    auto search_all = [&](const fx_container& c, bool replace_between) {
        int offset = 1;
        for (const fx_doc& d : c.docs) {
            SetDocument(c, offset, d);
            EXPECT_EQ(Search("document date " + d.od_date), 1) << c.od_file << " at " << offset;
            offset += d.pages;
            // Another program's copy takes CACHE.FIL's place.
            if (replace_between) WriteFileAt(*dir_ + "/c/QZ/CACHE.FIL", "another document\f\n");
        }
    };
    search_all(*two[0], true);
    search_all(*two[1], false);
    search_all(*two[0], false);
    EndTextSearchPass();
    EXPECT_EQ(cache_copies, 3);
    local_cache.copy_file = nullptr;
    ASSERT_EQ(sql_execute_text(" update sys_def set multiuser = 0"), 0);
    unsetenv("QZ_CACHE");
}

TEST_F(SearchDocumentTest, AnAbsentDiskAsksWhetherToStopSkipOrGoOn) {
    const fx_container* absent = nullptr;
    for (const fx_container& c : fx_archive_data().containers)
        if (c.label == "ARCH0009VOL") absent = &c;
    ASSERT_NE(absent, nullptr);
    struct Case {
        uint16_t answer;
        int16_t result;
    } cases[] = {{'S', 26}, {'s', 26}, {'D', 27},   {'d', 27},
                 {'C', 0},  {'c', 0},  {kEnter, 0}, {kEsc, 0}};
    for (const Case& c : cases) {
        SetDocument(*absent, 1, absent->docs[0]);
        pc_key_push(kEsc);  // gives up at the disk prompt
        pc_key_push(c.answer);
        EXPECT_EQ(Search("invoice"), c.result) << "answer " << c.answer;
        EXPECT_FALSE(pc_key_waiting());
        EXPECT_EQ(viewer_doc.doc_fp, nullptr);
    }
}

TEST_F(SearchDocumentTest, AFailedOpenGoesOnAndTheBatchFlagFileStaysOpen) {
    batch_flags.block_limit = 1;  // the store is a file
    ASSERT_TRUE(BatchFlagsCreate(4));
    ASSERT_EQ(batch_flags.kind, BatchStoreKind::file);
    fx_container missing = fx_archive_data().containers.front();
    missing.od_file = "NOSUCH";
    SetDocument(missing, 1, missing.docs[0]);
    pc_key_push(kSpace);  // the file-not-found message
    EXPECT_EQ(Search("invoice"), 0);
    EXPECT_FALSE(pc_key_waiting());
    SetDocument(fx_archive_data().containers.front(), 1,
                fx_archive_data().containers.front().docs[0]);
    EXPECT_EQ(Search("invoice"), 1);
    EXPECT_TRUE(BatchFlagSet('B', 4));
    EXPECT_EQ(BatchFlagGet(4), 'B');
}

}  // namespace
