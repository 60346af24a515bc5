#include "viewer/key_loop.h"

#include <algorithm>
#include <cstdint>

#include "pc/pc.h"
#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/container_reader.h"
#include "viewer/cursor_mode.h"
#include "viewer/document_search.h"
#include "viewer/graphic_view.h"
#include "viewer/marked_block.h"
#include "viewer/notes_menu.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_display.h"
#include "viewer/page_output.h"
#include "viewer/page_seek.h"
#include "viewer/print_menu.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_help.h"
#include "viewer/viewer_state.h"

namespace {

ViewerDisplay& D = viewer_display;
ViewerDocument& Doc = viewer_doc;
ScreenState& S = screen_state;

constexpr int kScrollStep = 15;

// Character keys.
enum : int16_t {
    kBackspace = 8,
    kTab = 9,
    kEsc = 27,
    kCtrlB = 2,
    kCtrlC = 3,
    kCtrlK = 11,
    kCtrlL = 12,
    kCtrlT = 20,
};

// The band colour pairs of Alt-5 to Alt-9.
struct BandPair {
    uint8_t a, b;
};
constexpr BandPair kGreenbarPairs[5] = {
    {0x30, 0x70}, {0x71, 0x17}, {0x47, 0x74}, {0x57, 0x71}, {0x3F, 0x73},
};

// What a key leaves the loop to do.
enum class After { go_on, leave_now };

// The key and the cursor as they were when it was read.
struct KeyContext {
    int16_t col, row;          // the cursor on the screen
    int16_t min_col, min_row;  // the cursor stays right of and below a title lock
    bool done = false;         // a leaving key
};

void Redraw() { ShowPage(D.view_col, D.view_row); }

// The form overlay's second line, its line end included, bounds the horizontal scroll.
int ScrollWidth() { return StoredLineLength(Doc.overlay_lines.line[1]); }

int16_t Clamp16(long v) { return int16_t(std::clamp<long>(v, INT16_MIN, INT16_MAX)); }

// The page read and shown; leave_now when it could not be read.
After GoToPage(int32_t page) {
    if (!SeekPage(page)) return After::leave_now;
    Doc.cur_page = page;
    ReadPage();
    if (service_state.abort_flag) return After::leave_now;
    MergeOverlay();
    Redraw();
    return After::go_on;
}

void PageLimitMessage(const char* text) {
    SetMsgLine1("%s", text);
    MessageBox(service_state.msg_line1, press_space_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
    Redraw();
}

After NextPage() {
    if (Doc.cur_page >= Doc.total_pages) {
        PageLimitMessage(" YOU HAVE REACHED THE LAST PAGE! ");
        return After::go_on;
    }
    const int64_t target =
        D.page_step <= 0 ? int64_t(Doc.cur_page) + 1
                         : std::min<int64_t>(int64_t(Doc.cur_page) + D.page_step, Doc.total_pages);
    return GoToPage(int32_t(target));
}

After PreviousPage() {
    if (Doc.cur_page <= 1) {
        PageLimitMessage(" YOU HAVE REACHED THE FIRST PAGE!");
        return After::go_on;
    }
    int64_t target =
        D.page_step <= 0 ? int64_t(Doc.cur_page) - 1 : int64_t(Doc.cur_page) - D.page_step;
    if (target <= 1) target = 1;
    return GoToPage(int32_t(target));
}

// A block operation that hides the title lock, so that the block can be seen; the end of
// the next block extension brings it back.
void LiftTitleLockForBlock() {
    if (D.title_lock != 1) return;
    D.title_lock = 0;
    D.relock_after_block = 1;
}

void BlockExtension(const KeyContext& k) {
    if (D.cursor_mode != 1) return;
    if (D.block_extending == 1) {
        D.block_extending = 0;
        if (D.relock_after_block == 1) {
            D.title_lock = 1;
            D.relock_after_block = 0;
            Redraw();
        }
        return;
    }
    if (D.title_lock == 1) {
        LiftTitleLockForBlock();
        Redraw();
    }
    D.block_extending = 1;
    const int16_t col = Clamp16(long(D.view_col) + k.col), line = Clamp16(long(D.view_row) + k.row);
    SetBlock(D.marked_block, line, col, line, col);
}

void TitleLock(const KeyContext& k) {
    if (D.title_lock == 1) {
        D.title_lock = 0;
    } else if (D.cursor_mode == 1) {
        D.title_lock = 1;
        D.lock_view_col = D.view_col;
        D.lock_view_row = D.view_row;
        D.lock_cols = int16_t(k.col - 1);
        D.lock_rows = int16_t(k.row - 1);
    }
    Redraw();
}

After CharacterKey(int16_t key, KeyContext& k) {
    switch (key) {
    case kEsc:
    case 'E':
    case 'e': k.done = true; break;
    case '+':
        D.view_row = Clamp16(std::max<long>(
            0, std::min<long>(long(D.view_row) + kScrollStep,
                              long(Doc.overlay_lines.line_count) - S.screen_rows + 1)));
        Redraw();
        break;
    case '-':
        D.view_row = int16_t(D.view_row - std::min<int>(D.view_row, kScrollStep));
        Redraw();
        break;
    case kTab:
        D.view_col =
            Clamp16(std::max<long>(0, std::min<long>(long(D.view_col) + kScrollStep,
                                                     long(ScrollWidth()) - S.screen_cols)));
        Redraw();
        break;
    case kBackspace:
        D.masking = D.masking == 1 && D.masking_forced == 0 ? 0 : 1;
        MergeOverlay();
        Redraw();
        break;
    case kCtrlB: BlockExtension(k); break;
    case kCtrlC: ToggleCursorMode(); break;
    case kCtrlK:
        // Clearing the block also ends an extension, so that no corner is left outside
        // the block's numbering from 1.
        D.block_extending = 0;
        SetBlock(D.marked_block, 0, 0, 0, 0);
        LiftTitleLockForBlock();
        Redraw();
        break;
    case kCtrlL:
        if (D.cursor_mode == 1) {
            const int16_t n = Clamp16(long(D.view_row) + k.row);
            SetBlock(D.marked_block, n, 1, n, int16_t(std::max(1, ScrollWidth() - 1)));
            LiftTitleLockForBlock();
            Redraw();
        }
        break;
    case kCtrlT: TitleLock(k); break;
    default:
        if (key >= '0' && key <= '9') {
            // 32 bits that wrap around, as the typed number may outgrow them.
            D.page_step = int32_t(uint32_t(D.page_step) * 10u + uint32_t(key - '0'));
        }
        break;
    }
    return After::go_on;
}

void GraphicView() {
    if (qz_app.graphic_app != 1) return;
    const int16_t id = OpenWindow(1, 1, S.screen_cols, S.screen_rows, "", "",
                                  viewer_screen.attr_window_frame, viewer_screen.attr_window_text);
    ShowGraphic();
    // A window that could not be opened must not make another one close.
    if (id >= 0) CloseWindow();
}

After ExtendedKey(int16_t scan, KeyContext& k) {
    const bool cursor = D.cursor_mode == 1;
    switch (scan) {
    case pc_scan_f1:
        HelpDisplay();
        Redraw();
        break;
    case pc_scan_f2:
        SwitchColumns();
        if (D.cursor_mode == 1) {
            // The new height asks for its own cursor shape; and back from the wide mode the
            // cursor would stand beyond the page, or on the status line.
            ApplyCursorShape();
            int16_t col, row;
            GetCursorPos(col, row);
            PlaceCursorOnPage(col, row);
        }
        Redraw();
        break;
    case pc_scan_f3:
    case pc_scan_alt_x: k.done = true; break;
    case pc_scan_f4:
        PrintMenu();
        Redraw();
        break;
    case pc_scan_f5:
        NotesMenu();
        // The notes menu leaves the cursor hidden: in cursor mode the viewer's cursor comes
        // back at its home position, as after the print menu.
        ApplyCursorMode();
        Redraw();
        break;
    case pc_scan_f6: SearchInDocument(); break;
    case pc_scan_f7: ToggleCursorMode(); break;
    case pc_scan_f9: GraphicView(); break;
    case pc_scan_shift_tab:
        D.view_col = int16_t(D.view_col - std::min<int>(D.view_col, kScrollStep));
        Redraw();
        break;
    case pc_scan_alt_p:
        viewer_print.print_line_only = 1;
        PrintPages(kPrintToDevice);
        Redraw();
        break;
    case pc_scan_home:
        ApplyCursorMode();
        D.view_col = 0;
        D.view_row = 0;
        Redraw();
        break;
    case pc_scan_up:
        if (cursor && k.row > k.min_row) {
            GotoXY(k.col, int16_t(k.row - 1));
        } else {
            if (D.view_row > 0) --D.view_row;
            Redraw();
        }
        break;
    case pc_scan_left:
        if (cursor && k.col > k.min_col) {
            GotoXY(int16_t(k.col - 1), k.row);
        } else {
            if (D.view_col > 0) --D.view_col;
            Redraw();
        }
        break;
    case pc_scan_right:
        if (cursor && k.col < S.screen_cols) {
            GotoXY(int16_t(k.col + 1), k.row);
        } else {
            if (long(S.screen_cols) + D.view_col < ScrollWidth()) ++D.view_col;
            Redraw();
        }
        break;
    case pc_scan_end:
        if (cursor) GotoXY(S.screen_cols, int16_t(S.screen_rows - 1));
        break;
    case pc_scan_down:
        if (cursor && k.row < S.screen_rows - 1) {
            GotoXY(k.col, int16_t(k.row + 1));
        } else {
            if (long(S.screen_rows) + D.view_row <= Doc.overlay_lines.line_count) ++D.view_row;
            Redraw();
        }
        break;
    case pc_scan_pgdn: return NextPage();
    case pc_scan_pgup: return PreviousPage();
    case pc_scan_ctrl_pgdn:
        if (Doc.cur_page < Doc.total_pages) return GoToPage(Doc.total_pages);
        break;
    case pc_scan_ctrl_pgup:
        if (Doc.cur_page > 1) return GoToPage(1);
        break;
    case pc_scan_alt_0:
        D.greenbar_height = 0;
        Redraw();
        break;
    default:
        if (scan >= pc_scan_alt_1 && scan <= pc_scan_alt_4) {
            D.greenbar_height = int16_t(scan - pc_scan_alt_1 + 1);
            Redraw();
        } else if (scan >= pc_scan_alt_5 && scan <= pc_scan_alt_9) {
            D.greenbar_attr_a = kGreenbarPairs[scan - pc_scan_alt_5].a;
            D.greenbar_attr_b = kGreenbarPairs[scan - pc_scan_alt_5].b;
            Redraw();
        }
        break;
    }
    return After::go_on;
}

}  // namespace

void ViewerKeyLoop() {
    for (;;) {
        ShowStatusLine();
        const int16_t key = ReadKey();
        KeyContext k;
        k.min_col = D.title_lock == 1 ? int16_t(D.lock_cols + 1) : 1;
        k.min_row = D.title_lock == 1 ? int16_t(D.lock_rows + 1) : 1;
        GetCursorPos(k.col, k.row);
        const After after = key == 0 ? ExtendedKey(ReadKey(), k) : CharacterKey(key, k);
        if (after == After::leave_now) return;
        if (D.block_extending == 1) {
            // The second corner follows every cursor move and scroll.
            int16_t col, row;
            GetCursorPos(col, row);
            D.marked_block[2] = Clamp16(long(D.view_col) + col);
            D.marked_block[3] = Clamp16(long(D.view_row) + row);
            Redraw();
        }
        if (service_state.abort_flag) return;
        if (k.done) return;
    }
}
