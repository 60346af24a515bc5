/*
 * Turns DBCOLOR, QZ_VGA and the current video mode into the sizes and attribute bytes the viewer
 * draws with, kept in viewer_screen and screen_state. SetUpScreen records a normal and a wide
 * mode, and SwitchColumns flips between them, with normal_mode_on telling which is active. An
 * alt_mode equal to normal_mode means that there is no wide mode, so SetUpScreen must run before
 * SwitchColumns.
 */
#include "viewer/screen_setup.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/message_box.h"
#include "screen/screen_state.h"
#include "screen/text_fields.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/viewer_state.h"

namespace {

// The site's wide mode may ask for any size, but the window library's rows and the video
// memory hold a limited screen: a value outside these bounds configures no wide mode.
constexpr int kMaxWideRows = 60;
constexpr int kMinWideCols = 80;
constexpr int kMaxWideCols = kMaxWindowWidth;
constexpr size_t kMaxVgaChars = 15;
constexpr size_t kVgaFieldChars = 8;

std::string UpperEnv(const char* name) {
    const char* v = std::getenv(name);
    std::string s = v ? v : "";
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The whole text must be a number: an empty field or "43x" is refused. A value too big for long is
// clamped by strtol and then fails the range checks in ParseWideMode.
bool DecimalField(const char* text, long& out) {
    if (!*text) return false;
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *end == '\0';
}

// QZ_VGA "<mode hex>,<rows>,<cols>"; false when it names no usable wide mode.
bool ParseWideMode(const std::string& value, int16_t& mode, int16_t& rows, int16_t& cols) {
    // For example, "54,43,132" has 9 characters and splits into mode 54 hex, 43 rows and 132
    // columns, while "54,61,132" is refused because 61 exceeds kMaxWideRows.
    if (value.size() <= 6 || value.size() > kMaxVgaChars) return false;
    char f1[kVgaFieldChars + 1] = {}, f2[kVgaFieldChars + 1] = {}, f3[kVgaFieldChars + 1] = {};
    char* fields[3] = {f1, f2, f3};
    if (SplitFields(value.c_str(), ',', 3, fields, sizeof f1) != 3) return false;
    long r = 0, c = 0;
    if (!DecimalField(f2, r) || !DecimalField(f3, c)) return false;
    if (r < 1 || r > kMaxWideRows || c < kMinWideCols || c > kMaxWideCols) return false;
    mode = int16_t(ParseHex(f1));
    rows = int16_t(r);
    cols = int16_t(c);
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

void SwitchColumns() {
    ViewerScreen& v = viewer_screen;
    ScreenState& s = screen_state;
    int16_t col = 0, row = 0;
    // Read before the mode is set, since a BIOS mode set sends the cursor home.
    GetCursorPos(col, row);
    if (v.alt_mode == v.normal_mode) {
        SetMsgLine1("132 Column Display is not Configured.  %s", "Contact System Administrator.");
        MessageBox(service_state.msg_line1, press_space_text, v.attr_alert_frame, v.attr_alert_text);
        return;
    }
    if (v.normal_mode_on == 0) {
        s.screen_mode = v.normal_mode;
        s.screen_rows = v.normal_rows;
        s.screen_cols = v.normal_cols;
        v.normal_mode_on = 1;
    } else {
        s.screen_mode = v.alt_mode;
        s.screen_rows = v.alt_rows;
        s.screen_cols = v.alt_cols;
        v.normal_mode_on = 0;
    }
    // The current window follows the new size in both its table record and the live bounds; its
    // left and top edges stay.
    WindowRecord& w = window_table[s.cur_window];
    s.win_right = w.right = s.screen_cols;
    s.win_bottom = w.bottom = s.screen_rows;
    SetVideoMode(s.screen_mode);
    GotoXY(col, row);
}
