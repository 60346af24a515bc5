#include "viewer/document_search.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "screen/field_editor.h"
#include "screen/message_box.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "screen/video_bios.h"
#include "screen/wait_seconds.h"
#include "screen/window.h"
#include "viewer/container_reader.h"
#include "viewer/cursor_mode.h"
#include "viewer/marked_block.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_display.h"
#include "viewer/page_seek.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int16_t kFieldChars = 74;
constexpr int16_t kEsc = 27;
constexpr int16_t kPageNumberCol = 16;
constexpr int16_t kHitLineEndCol = 200;
constexpr char kBell = 7;

ViewerDocument& Doc = viewer_doc;
ViewerDisplay& D = viewer_display;
ScreenState& S = screen_state;

// Letters a to z in capitals; everything else as it stands.
std::string UpperCase(const char* text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// A waiting key is read (an extended key with its scan code); true when it was Esc.
bool EscWaiting() {
    if (!KeyWaiting()) return false;
    int16_t key, scan;
    ReadKeyPair(key, scan);
    return key == kEsc;
}

// Page `page` into page_lines; false when it could not be read (the abort flag tells).
bool ReadSearchPage(int32_t page) {
    Doc.cur_page = page;
    if (!SeekPage(page)) {
        service_state.abort_flag = 1;
        return false;
    }
    ReadPage();
    return service_state.abort_flag == 0;
}

struct Hit {
    bool found = false;
    int line = 0;
    long col = 0;
};

// Scans page_lines from line `from` for text; the keyboard is looked at after each line.
Hit ScanPage(const std::string& text, int from, bool& esc) {
    Hit hit;
    for (int i = from; i < Doc.page_lines.line_count && i < kPageBufferLines; ++i) {
        const std::string line = UpperCase(Doc.page_lines.line[i]);
        const size_t at = line.find(text);
        if (at != std::string::npos) {
            hit.found = true;
            hit.line = i;
            hit.col = long(at);
            D.search_hit_line = int16_t(i);
        }
        if (EscWaiting()) esc = true;
        if (hit.found || esc) break;
    }
    return hit;
}

void ShowHit(const Hit& hit, size_t text_len) {
    const long end = hit.col + long(text_len) + 1;
    MergeOverlay();
    const int half = S.screen_rows / 2;
    const int lines = Doc.overlay_lines.line_count;
    int row;
    if (hit.line <= half)
        row = 0;
    else if (hit.line <= lines - half)
        row = hit.line - half;
    else
        row = lines - S.screen_rows + 1;
    D.view_row = int16_t(row < 0 ? 0 : row);
    const int16_t merged_line = int16_t(qz_app.overlay_row_offset + hit.line + 1);
    SetBlock(D.marked_block, merged_line, 1, merged_line, kHitLineEndCol);
    if (end > S.screen_cols) D.view_col = int16_t(end - S.screen_cols);
    ShowPage(D.view_col, D.view_row);
    D.search_hit_page = Doc.cur_page;
    ApplyCursorMode();
}

void NotFoundMessage() {
    char text[96];
    std::snprintf(text, sizeof text, "                    Search string not%s",
                  " found!                    ");
    S.cur_attr = S.reverse_attr;
    PrintAt(1, S.screen_rows, text);
    std::fputc(kBell, dos_con_stream());
    WaitSeconds(2);
    S.cur_attr = S.normal_attr;
}

}  // namespace

void SearchInDocument() {
    const int32_t page_on_screen = Doc.cur_page;
    // The field shows the last text, as much of it as the field holds.
    char field[kFieldChars + 1];
    const size_t last_len = strnlen(D.doc_search_text, kFieldChars);
    std::memcpy(field, D.doc_search_text, last_len);
    field[last_len] = '\0';

    PrintAt(1, S.screen_rows, "Text: ");
    SetCursorMode(1);
    const uint8_t ended = EditField(field, kFieldChars, 0, S.reverse_attr);
    TrimBlanks(field);
    if (ended == kEsc || field[0] == '\0') {
        ApplyCursorMode();
        ShowPage(D.view_col, D.view_row);
        return;
    }

    int from = 0;
    const bool repeat = D.doc_search_text[0] != '\0' &&
                        std::strcmp(D.doc_search_text, field) == 0 &&
                        Doc.cur_page == D.search_hit_page;
    if (repeat) {
        from = D.search_hit_line + 1;
    } else {
        // A new text has no hit yet: trying it again after a search stopped with Esc must
        // start at page 1, never go on after the hit of an earlier text on that page.
        D.search_hit_page = 0;
        if (!ReadSearchPage(1)) return;
    }
    std::snprintf(D.doc_search_text, sizeof D.doc_search_text, "%s", field);
    const std::string text = UpperCase(field);

    SetMsgLine1("Searching page        of %6.6ld, %s", long(Doc.total_pages),
                "Press <Esc> to quit searching!");
    ClearToEol(1, S.screen_rows);
    PrintAt(1, S.screen_rows, service_state.msg_line1);

    bool esc = false;
    Hit hit;
    for (;;) {
        char number[16];
        std::snprintf(number, sizeof number, "%6.6ld", long(Doc.cur_page));
        PrintAt(kPageNumberCol, S.screen_rows, number);
        hit = ScanPage(text, from, esc);
        if (hit.found || esc || Doc.cur_page >= Doc.total_pages || Doc.end_of_doc == 1) break;
        if (!ReadSearchPage(Doc.cur_page + 1)) return;
        from = 0;
        if (EscWaiting()) {
            esc = true;
            break;
        }
    }

    if (hit.found && !esc) {
        ShowHit(hit, text.size());
        return;
    }
    if (!hit.found) NotFoundMessage();
    if (!ReadSearchPage(page_on_screen)) return;
    ShowPage(D.view_col, D.view_row);
    ApplyCursorMode();
}

void ShowListEndMessage() {
    const int16_t height = int16_t(S.win_bottom - S.win_top + 1);
    S.cur_attr = uint8_t(viewer_screen.bg_colour * 16 + 15);
    PrintAt(1, height, "No more records in that direction");
}
