// The page scan that builds the page index must end every page where ReadPage ends it:
// containers of random bytes rich in line feeds, form feeds, zeros and long lines, in both
// forms, compared page by page.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "front/qzglobal.h"
#include "screen/service_state.h"
#include "viewer/container_reader.h"
#include "viewer/page_scan.h"
#include "viewer/viewer_state.h"
#include "screen_fixture.h"

namespace {

struct PageEnd {
    size_t end;
    bool end_of_doc;
    bool operator==(const PageEnd&) const = default;
};

std::vector<PageEnd> ByScan(const std::string& bytes, bool compressed) {
    std::vector<PageEnd> ends;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t at = 0;
    for (;;) {
        PageScanResult r = ScanPage(data + at, bytes.size() - at, true, compressed);
        if (!r.found) {
            ends.push_back({SIZE_MAX, false});
            return ends;
        }
        at += r.length;
        ends.push_back({at, r.end_of_doc});
        if (r.end_of_doc) return ends;
    }
}

class PageScanTest : public ScreenTest {
protected:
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

TEST_F(PageScanTest, EndsPagesWhereTheReaderDoes) {
    std::mt19937 rng(1992);
    // Bytes that matter to the rules, often; ordinary text otherwise.
    const std::string special = std::string("\n\f\0\r ", 5) + "\xff\x1a";
    for (int round = 0; round < 3000; ++round) {
        const bool compressed = round % 2 == 1;
        std::string bytes;
        const size_t size = rng() % 3000;
        const int density = 2 + int(rng() % 300);  // one byte in density is special
        while (bytes.size() < size) {
            if (int(rng() % density) == 0) bytes += special[rng() % special.size()];
            else if (rng() % 50 == 0) bytes += char(rng() % 256);
            else bytes += char('A' + rng() % 26);
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(ByScan(bytes, compressed), ByReader(bytes, compressed));
    }
}

TEST_F(PageScanTest, BytesGivenThatEndBeforeThePageAreNotTakenForTheEnd) {
    const std::string page = "a line\n\fnext\n";
    const uint8_t* data = reinterpret_cast<const uint8_t*>(page.data());
    EXPECT_FALSE(ScanPage(data, 4, false, false).found);
    EXPECT_FALSE(ScanPage(data, 4, false, true).found);
    PageScanResult whole = ScanPage(data, page.size(), false, false);
    EXPECT_TRUE(whole.found);
    EXPECT_EQ(whole.length, page.size());  // the form feed's line holds "next"
    EXPECT_FALSE(whole.end_of_doc);
}

}  // namespace
