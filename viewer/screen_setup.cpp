#include "viewer/screen_setup.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/pc.h"
#include "screen/message_box.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/viewer_state.h"

namespace {

// The site's wide mode may ask for any size, but the window library's rows and the video
// memory hold a limited screen: a value outside these bounds configures no wide mode.
constexpr int kMaxWideRows = 60;
constexpr int kMinWideCols = 80;
constexpr int kMaxWideCols = kMaxWindowWidth;

std::string UpperEnv(const char* name) {
    const char* v = std::getenv(name);
    std::string s = v ? v : "";
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// QZ_VGA "<mode hex>,<rows>,<cols>"; false when it names no usable wide mode. The value
// is read as the adapter reads it, so that F2 never asks for a mode the adapter was not
// given; the window library then bounds the size it can draw.
bool ParseWideMode(const std::string& value, int16_t& mode, int16_t& rows, int16_t& cols) {
    pc_text_mode wide{};
    if (!pc_parse_wide_mode(value.c_str(), &wide)) return false;
    if (wide.rows > kMaxWideRows || wide.cols < kMinWideCols || wide.cols > kMaxWideCols)
        return false;
    mode = int16_t(wide.mode);
    rows = int16_t(wide.rows);
    cols = int16_t(wide.cols);
    return true;
}

// Background in the high four bits, text colour in the low four: background 1 with colour 14 gives
// 0x1E.
uint8_t OnBackground(int bits) { return uint8_t((viewer_screen.bg_colour << 4) | bits); }

}  // namespace

void SetAlertColours() {
    ViewerScreen& v = viewer_screen;
    v.bg_colour = ColourNumber(UpperEnv("DBCOLOR").c_str());
    v.attr_alert_text = OnBackground(14);
    v.attr_alert_frame = OnBackground(4);
}

void SetUpScreen() {
    ViewerScreen& v = viewer_screen;
    ScreenState& s = screen_state;
    // Must come before the OnBackground calls below, which read the bg_colour it sets.
    SetAlertColours();
    v.fg_colour = 7;
    v.attr_window_text = OnBackground(14);
    v.attr_window_frame = OnBackground(10);
    v.attr_dialog_frame = OnBackground(11);

    InitVideo();
    v.saved_video_mode = v.normal_mode = s.screen_mode;
    v.normal_rows = s.screen_rows;
    v.normal_cols = s.screen_cols;
    // Mode 3 is the 80 by 25 colour text mode; in other modes these lines leave both attributes
    // alone. Background 1 and text 7 give 0x17, and 0x71 for reverse.
    if (s.screen_mode == 3) {
        s.normal_attr = uint8_t((v.bg_colour << 4) | v.fg_colour);
        s.reverse_attr = uint8_t((v.fg_colour << 4) | v.bg_colour);
    }

    if (!ParseWideMode(UpperEnv("QZ_VGA"), v.alt_mode, v.alt_rows, v.alt_cols)) {
        v.alt_mode = v.normal_mode;
        v.alt_rows = v.normal_rows;
        v.alt_cols = v.normal_cols;
    }

    GetShadowVideoBuffer();
    InitWindowTable();
    LoadWindowBounds();
}

namespace {

void NotConfiguredMessage() {
    const ViewerScreen& v = viewer_screen;
    SetMsgLine1("132 Column Display is not Configured.  %s", "Contact System Administrator.");
    MessageBox(service_state.msg_line1, press_space_text, v.attr_alert_frame, v.attr_alert_text);
}

void UseMode(int16_t mode, int16_t rows, int16_t cols) {
    ScreenState& s = screen_state;
    s.screen_mode = mode;
    s.screen_rows = rows;
    s.screen_cols = cols;
    WindowRecord& w = window_table[s.cur_window];
    s.win_right = w.right = s.screen_cols;
    s.win_bottom = w.bottom = s.screen_rows;
}

}  // namespace

void SwitchColumns() {
    ViewerScreen& v = viewer_screen;
    ScreenState& s = screen_state;
    int16_t col = 0, row = 0;
    GetCursorPos(col, row);
    if (v.alt_mode == v.normal_mode) {
        NotConfiguredMessage();
        return;
    }
    if (v.normal_mode_on == 0) {
        UseMode(v.normal_mode, v.normal_rows, v.normal_cols);
        v.normal_mode_on = 1;
    } else {
        UseMode(v.alt_mode, v.alt_rows, v.alt_cols);
        v.normal_mode_on = 0;
    }
    SetVideoMode(s.screen_mode);
    // An adapter without the mode ignores the request: the screen keeps its mode and
    // size, and drawing rows of the wide size into it would garble every row.
    int16_t mode_now = 0, page = 0;
    GetVideoMode(mode_now, page);
    if (mode_now != s.screen_mode) {
        UseMode(v.normal_mode, v.normal_rows, v.normal_cols);
        v.normal_mode_on = 1;
        NotConfiguredMessage();
    }
    GotoXY(col, row);
}
