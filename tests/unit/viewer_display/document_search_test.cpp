// Search for a text in the open document: where the hit comes on screen, the repeat, the
// letter case, no hit, Esc, and the end notice of the viewer's lists.
#include <string>
#include <vector>

#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "screen/window.h"
#include "viewer/container_reader.h"
#include "viewer/document_search.h"
#include "viewer/viewer_state.h"
#include "viewer_screen_fixture.h"

namespace {

using Search = ViewerDocumentTest;
ViewerDisplay& D = viewer_display;

constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B;
const std::string kNotFound = "                    Search string not found!                    ";

// A page of `lines` lines "<tag> <i>", with the given lines replaced.
std::string PageWith(const std::string& tag, int lines,
                     std::vector<std::pair<int, std::string>> special, bool form_feed = true) {
    std::string s;
    for (int i = 0; i < lines; ++i) {
        std::string line = tag + " " + std::to_string(i);
        for (const auto& [at, text] : special)
            if (at == i) line = text;
        s += line + "\n";
    }
    return form_feed ? s + "\f\n" : s;
}

// Four pages of 62 lines: "needle" in capitals on lines 40 and 60 of page 3.
std::vector<std::string> Haystack() {
    return {PageWith("ONE", 62, {}), PageWith("TWO", 62, {}),
            PageWith("THREE", 62, {{40, "  THE NEEDLE IS HERE"}, {60, "ANOTHER NEEDLE"}}),
            PageWith("FOUR", 62, {})};
}

void Find(ViewerTestDisplay& d, const std::string& typed) {
    d.Type(typed);
    d.keys.push_back(kEnter);
    SearchInDocument();
}

std::string Row(const std::vector<uint8_t>& screen, int row) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += char(CellIn(screen, c, row).ch);
    return s;
}

TEST_F(Search, HitComesToTheMiddleMarkedAndTheRepeatFindsTheNext) {
    SetLetterOverlay(66, 80);
    OpenDocument(Haystack());
    Find(display, "needle");
    EXPECT_EQ(viewer_doc.cur_page, 3);
    EXPECT_EQ(D.view_row, 28);
    EXPECT_EQ(D.search_hit_page, 3);
    EXPECT_EQ(D.search_hit_line, 40);
    // Merged line 41 is screen row 13, marked from column 1 to 200.
    EXPECT_EQ(std::vector<int16_t>(D.marked_block, D.marked_block + 4),
              (std::vector<int16_t>{1, 41, 200, 41}));
    EXPECT_EQ(RowText(13, 1, 20), "ooTHEoNEEDLEoISoHERE");  // the overlay between the words
    EXPECT_EQ(RowAttrs(13), std::string(80, '\x70'));
    EXPECT_EQ(RowAttrs(12), std::string(80, '\x07'));
    EXPECT_EQ(std::string(D.doc_search_text), "needle");

    // The field shows the last text: Enter alone goes on after the hit line.
    display.keys.push_back(kEnter);
    SearchInDocument();
    EXPECT_EQ(viewer_doc.cur_page, 3);
    EXPECT_EQ(D.search_hit_line, 60);
    EXPECT_EQ(D.view_row, 42);
    EXPECT_EQ(D.marked_block[1], 61);

    // No further hit: the message, then the hit page as it was.
    display.keys.push_back(kEnter);
    SearchInDocument();
    ASSERT_EQ(display.paused.size(), 1u);
    EXPECT_EQ(Row(display.paused[0], 25), kNotFound + std::string(16, ' '));
    EXPECT_EQ(CellIn(display.paused[0], 30, 25).attr, screen_state.reverse_attr);
    EXPECT_EQ(viewer_doc.cur_page, 3);
    EXPECT_EQ(D.view_row, 42);
    EXPECT_EQ(D.search_hit_page, 3);
    EXPECT_EQ(D.search_hit_line, 60);
    EXPECT_EQ(RowText(19, 1, 14), "ANOTHERiNEEDLE");

    // Another letter case is another text: the search starts again at page 1.
    Find(display, "NEEDLE");  // typed over the last text in the field
    EXPECT_EQ(viewer_doc.cur_page, 3);
    EXPECT_EQ(D.search_hit_line, 40);
}

TEST_F(Search, WhereTheHitLineComesOnScreen) {
    struct Case {
        const char* what;
        int overlay_lines, overlay_width;
        int hit_line, hit_col;
        int16_t view_row, view_col;
    };
    const Case cases[] = {
        {"near the top", 66, 80, 5, 0, 0, 0},
        {"in the middle", 66, 80, 40, 0, 28, 0},
        {"near the bottom", 66, 80, 60, 0, 42, 0},
        {"short overlay", 20, 80, 15, 0, 0, 0},
        {"columns 150 to 152", 66, 159, 12, 149, 0, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        SetLetterOverlay(c.overlay_lines, c.overlay_width);
        OpenDocument(
            {PageWith("X", 62, {{c.hit_line, std::string(size_t(c.hit_col), '.') + "PIN"}})});
        Find(display, "pin");
        EXPECT_EQ(D.view_row, c.view_row);
        EXPECT_EQ(D.view_col, c.view_col);
        EXPECT_EQ(D.search_hit_line, c.hit_line);
    }
}

TEST_F(Search, TextOnTheLastPageOfAFileWithoutFormFeed) {
    SetLetterOverlay(66, 80);
    OpenDocument({PageWith("A", 10, {}), PageWith("B", 10, {{9, "LAST WORDS"}}, false)});
    Find(display, "words");
    EXPECT_EQ(viewer_doc.cur_page, 2);
    EXPECT_EQ(D.search_hit_line, 9);
}

TEST_F(Search, NothingFoundBringsBackThePageAsItWas) {
    SetLetterOverlay(66, 80);
    OpenDocument(Haystack());
    // Page 2 on screen, scrolled.
    std::fseek(viewer_doc.doc_fp, viewer_doc.page_index[1], SEEK_SET);
    ReadPage();
    viewer_doc.cur_page = 2;
    D.view_row = 7;
    D.view_col = 3;
    Find(display, "straw");
    ASSERT_EQ(display.paused.size(), 1u);
    EXPECT_EQ(Row(display.paused[0], 25).substr(0, 64), kNotFound);
    EXPECT_EQ(viewer_doc.cur_page, 2);
    EXPECT_EQ(std::string(viewer_doc.page_lines.line[0]), "TWO 0\n");
    EXPECT_EQ(D.view_row, 7);
    EXPECT_EQ(D.view_col, 3);
    EXPECT_EQ(D.search_hit_page, 0);
}

TEST_F(Search, EscAndAnEmptyFieldLeaveEverything) {
    SetLetterOverlay(66, 80);
    OpenDocument(Haystack());
    const std::vector<uint8_t> before = ScreenBytes();
    struct {
        std::vector<uint16_t> keys;
    } cases[] = {
        {{'n', 'e', kEsc}},
        {{' ', ' ', kEnter}},
    };
    for (const auto& c : cases) {
        display.keys.assign(c.keys.begin(), c.keys.end());
        SearchInDocument();
        EXPECT_EQ(ScreenBytes(), before);
        EXPECT_EQ(viewer_doc.cur_page, 1);
        EXPECT_EQ(D.doc_search_text[0], '\0');
        EXPECT_TRUE(display.paused.empty());
    }
}

TEST_F(Search, EscDuringTheScan) {
    struct Case {
        const char* what;
        const char* text;
        bool message;  // Esc without a hit shows the message; Esc with the hit drops it silently
    };
    const Case cases[] = {
        {"Esc before any hit", "needle", true},
        {"Esc in the step of the hit", "one 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        SetLetterOverlay(66, 80);
        OpenDocument(Haystack());
        display.Type(c.text);
        display.keys.push_back(kEnter);
        display.keys.push_back(kEsc);
        display.keys_waiting = true;
        SearchInDocument();
        EXPECT_TRUE(display.keys.empty());
        EXPECT_EQ(display.paused.size(), c.message ? 1u : 0u);
        EXPECT_EQ(viewer_doc.cur_page, 1);
        EXPECT_EQ(D.marked_block[1], 0);
        EXPECT_EQ(D.search_hit_page, 0);
    }
}

TEST_F(Search, ARetriedSearchDoesNotGoOnAfterAnotherTextsHit) {
    SetLetterOverlay(66, 80);
    OpenDocument(Haystack());
    Find(display, "needle");
    ASSERT_EQ(D.search_hit_page, 3);
    // A new text, stopped with Esc on page 1: the hit page of "needle" comes back.
    display.Type("two 15");  // as long as "needle", which it replaces in the field
    display.keys.push_back(kEnter);
    display.keys.push_back(kEsc);
    display.keys_waiting = true;
    SearchInDocument();
    display.keys_waiting = false;
    ASSERT_EQ(viewer_doc.cur_page, 3);
    // Trying it again on that page searches the document from its first page.
    display.keys.push_back(kEnter);
    SearchInDocument();
    EXPECT_EQ(viewer_doc.cur_page, 2);
    EXPECT_EQ(D.search_hit_page, 2);
    EXPECT_EQ(D.search_hit_line, 15);
}

TEST_F(Search, ListEndMessageOnTheWindowsLastRow) {
    viewer_screen.bg_colour = 1;
    ASSERT_GT(OpenWindow(10, 5, 40, 5, "", "", 0x1A, 0x1E), 0);
    ShowListEndMessage();
    EXPECT_EQ(RowText(9, 10, 33), "No more records in that direction");
    EXPECT_EQ(CellAt(10, 9).attr, 0x1F);
    EXPECT_EQ(screen_state.cur_attr, 0x1F);
}

}  // namespace
