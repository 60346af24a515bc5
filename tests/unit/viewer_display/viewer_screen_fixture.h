// A fresh emulated PC with the viewer's screen prepared as a document open leaves it, an
// overlay and a page put straight into the page buffers, and readers of the visible screen
// at any size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "unit/fake_display.h"

inline uint16_t Ascii(char c) { return uint8_t(c); }
inline uint16_t Ext(uint8_t scan) { return uint16_t(scan << 8); }

// The shared test display, which also keeps the viewer's display state at every key wait.
// With watch_paints, also every visible screen that a change of video memory leaves.
class ViewerTestDisplay : public FakeDisplay {
public:
    bool watch_paints = false;
    bool keys_waiting = false;  // the keys count as typed ahead for a program that looks
    std::vector<std::vector<uint8_t>> painted;
    // The display state, the page on screen and the cursor at every key wait.
    struct State {
        int16_t view_col, view_row;
        int32_t cur_page, page_step;
        int col, row;
    };
    std::vector<State> states;
    // The screen of every pause (a message that stays for some seconds), once however long.
    std::vector<std::vector<uint8_t>> paused;
    uint16_t wait_key() override;
    bool peek_key(uint16_t* key) override;
    void changed() override;
    void sleep_ms(int) override;

protected:
    uint16_t NoKeyLeft() override {
        ADD_FAILURE() << "the viewer waited for a key the test did not give";
        return 0x011B;
    }
};

class ViewerScreenTest : public ::testing::Test {
protected:
    ViewerTestDisplay display;
    void SetUp() override;
    void TearDown() override;
    // A fresh start for the next case of a table: what this case left is torn down first.
    void NextCase() {
        TearDown();
        SetUp();
    }

public:
    // Overlay lines (each given without its line feed, which is added) and page lines (as
    // stored, line ends included).
    static void SetOverlay(const std::vector<std::string>& lines);
    static void SetPage(const std::vector<std::string>& lines);
    // An overlay of n lines of width characters: line i holds the letter 'a' + i % 26 in
    // every position, so any cell tells which merged line and position it shows.
    static void SetLetterOverlay(int n, int width);
    // Switches the screen to a site's wide mode as the wide-mode key does.
    static void UseWideMode(int rows, int cols);
};

// With an open document: a container written into a folder of its own that is drive C:,
// indexed as the open sequence indexes it, page 1 read, merged and painted.
class ViewerDocumentTest : public ViewerScreenTest {
protected:
    std::string dir;  // the host folder of drive C:
    void SetUp() override;
    void TearDown() override;

public:
    // Opens a container of these pages (each ends with a form feed line but the last,
    // unless given) and indexes its first `pages` pages (all when 0).
    void OpenDocument(const std::vector<std::string>& pages, int pages_indexed = 0);
    // A page of lines "<tag> LINE <i>" for i from 0, ended by a form feed line.
    static std::string Page(const std::string& tag, int lines);
    // A file of drive C: (DOS path without the drive's folder).
    void WriteFile(const std::string& dos_name, const std::string& bytes);
};

struct Cell {
    uint8_t ch, attr;
};
Cell CellAt(int col, int row);
Cell CellIn(const std::vector<uint8_t>& screen, int col, int row, int cols = 80);
// n characters of the visible row from col (to the end of the row when n is -1).
std::string RowText(int row, int col = 1, int n = -1);
std::string RowAttrs(int row, int col = 1, int n = -1);  // the attributes as characters
std::vector<uint8_t> ScreenBytes();
// The hardware cursor, from 1.
int CursorCol();
int CursorRow();
