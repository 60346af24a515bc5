// The page scan that builds the page index must end every page where ReadPage ends it:
// containers of random bytes rich in line feeds, form feeds, zeros and long lines, in both
// forms, compared page by page. Every case runs on each way of scanning this processor has.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "program/qzglobal.h"
#include "screen/service_state.h"
#include "screen_fixture.h"
#include "viewer/container_reader.h"
#include "viewer/page_scan.h"
#include "viewer/viewer_state.h"

// The way's name in the names of the cases.
void PrintTo(PageScanPath path, std::ostream* os) {
    *os << (path == PageScanPath::avx512 ? "avx512"
            : path == PageScanPath::avx2 ? "avx2"
                                         : "byte rules");
}

namespace {

struct PageEnd {
    size_t end;
    bool end_of_doc;
    bool operator==(const PageEnd&) const = default;
};

std::vector<PageEnd> ByScan(PageScanPath path, const std::string& bytes, bool compressed) {
    std::vector<PageEnd> ends;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t at = 0;
    for (;;) {
        PageScanResult r = ScanPageBy(path, data + at, bytes.size() - at, true, compressed);
        if (!r.found) {
            ends.push_back({SIZE_MAX, false});
            return ends;
        }
        at += r.length;
        ends.push_back({at, r.end_of_doc});
        if (r.end_of_doc) return ends;
    }
}

class PageScanTest : public ScreenTest, public ::testing::WithParamInterface<PageScanPath> {
protected:
    std::vector<PageEnd> ByScan(const std::string& bytes, bool compressed) {
        return ::ByScan(GetParam(), bytes, compressed);
    }
    void SetUp() override {
        ScreenTest::SetUp();
        ResetViewerState();
        QzResetGlobals();
    }
    // Page ends by ReadPage, up to the first page it refuses (given as the last end, SIZE_MAX).
    std::vector<PageEnd> ByReader(const std::string& bytes, bool compressed) {
        std::strcpy(qz_app.pages_compressed, compressed ? "Y" : "N");
        FILE* fp = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
        if (bytes.empty()) fp = std::fopen("/dev/null", "rb");
        viewer_doc.doc_fp = fp;
        std::vector<PageEnd> ends;
        do {
            display.keys.push_back(Ascii(' '));  // the refused page's message
            if (ReadPage() > kMaxPageLines) {
                ends.push_back({SIZE_MAX, false});
                service_state.abort_flag = 0;
                return ends;
            }
            display.keys.pop_back();
            ends.push_back({size_t(std::ftell(fp)), viewer_doc.end_of_doc != 0});
        } while (!viewer_doc.end_of_doc);
        CloseDocFile();
        return ends;
    }
};

TEST_P(PageScanTest, EndsPagesWhereTheReaderDoes) {
    std::mt19937 rng(1992);
    // Bytes that matter to the rules, often; ordinary text otherwise.
    const std::string special = std::string("\n\f\0\r ", 5) + "\xff\x1a";
    for (int round = 0; round < 3000; ++round) {
        const bool compressed = round % 2 == 1;
        std::string bytes;
        const size_t size = rng() % 3000;
        const int density = 2 + int(rng() % 300);  // one byte in density is special
        while (bytes.size() < size) {
            if (int(rng() % density) == 0)
                bytes += special[rng() % special.size()];
            else if (rng() % 50 == 0)
                bytes += char(rng() % 256);
            else
                bytes += char('A' + rng() % 26);
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(ByScan(bytes, compressed), ByReader(bytes, compressed));
    }
}

// Containers shaped like reports, so that most pages are common ones of many 64-byte blocks,
// with the cases that decide a stored line near its edges: lines of 159 to 161 characters,
// blank runs that reach or cross column 160, counts 0, 10, 12 and 255, a form feed or a line
// feed as a count byte, a form feed anywhere in a line, a plain NUL, two zeros in a row, pages
// of 98 to 100 lines, and a file that ends inside a line or a run.
std::string ReportLikeContainer(std::mt19937& rng, bool compressed) {
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::string bytes;
    const int pages = 1 + pick(12);
    for (int p = 0; p < pages; ++p) {
        // Pages near the 99 lines take few lines near 160, so that one stored line more or
        // less decides whether the page is refused.
        const bool near_limit = pick(4) == 0;
        const int lines = near_limit ? 96 + pick(5) : 1 + pick(40);
        const int long_lines = near_limit ? 40 + pick(60)
                               : pick(2)  ? 4
                                          : 1000;  // one line in so many
        const bool runs = pick(2) == 0;  // else blank runs only where a line is built to a width
        for (int l = 0; l < lines; ++l) {
            const bool wide = pick(long_lines) == 0;
            const int target = wide ? 155 + pick(8) : pick(100);  // characters before the line end
            std::string line;
            int chars = 0;
            if (compressed && wide && !runs) {
                // Text, one run to the width and more text: nothing around it counts more.
                const int before = pick(60), run = target - before - pick(10);
                line.append(size_t(before), 'W');
                line += '\0';
                line += char(run);
                chars = before + run;
            } else if (compressed && pick(30) == 0) {
                line += '\0';  // a short line that stands for a wide one
                line += char(150 + pick(60));
                chars = target;
            }
            while (chars < target) {
                if (compressed && runs && pick(6) == 0) {
                    static const unsigned char counts[] = {0, 10, 12, 255, 1, 2, 5, 30, 100, 200};
                    const unsigned char c =
                        pick(3) == 0 ? counts[pick(10)] : (unsigned char)(2 + pick(8));
                    line += '\0';
                    line += char(c);
                    chars += c == 0 ? 26 : c == 255 ? 32 : c;
                    if (pick(40) == 0) line += '\0';  // a zero right after a run
                } else if (pick(5000) == 0) {
                    line += pick(2) ? '\f' : '\0';
                    ++chars;
                } else {
                    line += char('A' + pick(26));
                    ++chars;
                }
            }
            if (l + 1 == lines) {  // the page's last line holds its form feed, even as a count byte
                const size_t at = size_t(pick(int(line.size()) + 1));
                line.insert(at, "\f");
            }
            line += pick(3) ? "\r\n" : "\n";
            bytes += line;
        }
    }
    if (pick(3) == 0 && !bytes.empty())
        bytes.resize(bytes.size() - size_t(1 + pick(std::min<int>(int(bytes.size()), 200))));
    return bytes;
}

TEST_P(PageScanTest, EndsReportLikePagesWhereTheReaderDoes) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 1500; ++round) {
        const bool compressed = round % 2 == 1;
        const std::string bytes = ReportLikeContainer(rng, compressed);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(ByScan(bytes, compressed), ByReader(bytes, compressed));
    }
}

// Pages of 99 lines where one line of 160 or 161 characters decides between a page of 99
// stored lines and a refused one of 100: the wide line alone in its 64-byte block or after
// another line end there, written as text or (compressed) as text and blank runs.
TEST_P(PageScanTest, OneCharacterDecidesTheHundredthLine) {
    for (bool compressed : {false, true}) {
        for (int width : {160, 161}) {          // characters, the CR LF included
            for (int short_len : {1, 7, 40}) {  // the other lines' text: moves the block edges
                for (int wide_at : {0, 1, 50, 97}) {
                    for (int form : {0, 1, 2}) {  // text; text and a run; a run and text
                        std::string wide;
                        const int text = width - 2;
                        if (!compressed || form == 0)
                            wide = std::string(size_t(text), 'W');
                        else if (form == 1)
                            wide = std::string(20, 'W') + '\0' + char(text - 20);
                        else
                            wide = std::string("\0\0", 2) + std::string(size_t(text - 26), 'W');
                        std::string page;
                        for (int l = 0; l < 98; ++l)
                            page += (l == wide_at ? wide
                                                  : std::string(size_t(short_len), 'a' + l % 26)) +
                                    "\r\n";
                        page += "\f\r\nNEXT\r\n";
                        SCOPED_TRACE(std::string(compressed ? "compressed" : "plain") + " width " +
                                     std::to_string(width) + " short " + std::to_string(short_len) +
                                     " at " + std::to_string(wide_at) + " form " +
                                     std::to_string(form));
                        const std::vector<PageEnd> reader = ByReader(page, compressed);
                        EXPECT_EQ(ByScan(page, compressed), reader);
                        EXPECT_EQ(reader[0].end == SIZE_MAX,
                                  width == 161);  // the case is what it says
                    }
                }
            }
        }
    }
}

TEST_P(PageScanTest, BytesGivenThatEndBeforeThePageAreNotTakenForTheEnd) {
    const std::string page = "a line\n\fnext\n";
    const uint8_t* data = reinterpret_cast<const uint8_t*>(page.data());
    EXPECT_FALSE(ScanPageBy(GetParam(), data, 4, false, false).found);
    EXPECT_FALSE(ScanPageBy(GetParam(), data, 4, false, true).found);
    PageScanResult whole = ScanPageBy(GetParam(), data, page.size(), false, false);
    EXPECT_TRUE(whole.found);
    EXPECT_EQ(whole.length, page.size());  // the form feed's line holds "next"
    EXPECT_FALSE(whole.end_of_doc);
}

// ScanPage itself takes one of the ways and agrees with the byte rules.
TEST(PageScan, ChosenWayAgreesWithTheByteRules) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        const bool compressed = round % 2 == 1;
        const std::string bytes = ReportLikeContainer(rng, compressed);
        std::vector<PageEnd> chosen;
        const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
        for (size_t at = 0;;) {
            PageScanResult r = ScanPage(data + at, bytes.size() - at, true, compressed);
            if (!r.found) break;
            at += r.length;
            chosen.push_back({at, r.end_of_doc});
            if (r.end_of_doc) break;
        }
        std::vector<PageEnd> rules = ByScan(PageScanPath::byte_rules, bytes, compressed);
        if (!rules.empty() && rules.back().end == SIZE_MAX) rules.pop_back();
        EXPECT_EQ(chosen, rules) << "round " << round;
    }
}

std::vector<PageScanPath> PathsThatRun() {
    std::vector<PageScanPath> paths;
    for (PageScanPath p : {PageScanPath::avx512, PageScanPath::avx2, PageScanPath::byte_rules})
        if (PageScanPathRuns(p)) paths.push_back(p);
    return paths;
}

INSTANTIATE_TEST_SUITE_P(Ways, PageScanTest, ::testing::ValuesIn(PathsThatRun()),
                         [](const ::testing::TestParamInfo<PageScanPath>& info) {
                             switch (info.param) {
                             case PageScanPath::avx512: return std::string("avx512");
                             case PageScanPath::avx2: return std::string("avx2");
                             case PageScanPath::byte_rules: break;
                             }
                             return std::string("byte_rules");
                         });

}  // namespace
