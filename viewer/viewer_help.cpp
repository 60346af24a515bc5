#include "viewer/viewer_help.h"

#include <cstdio>
#include <string>

#include "dos/dos.h"
#include "screen/field_editor.h"
#include "screen/message_box.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/cursor_mode.h"
#include "viewer/viewer_state.h"

namespace {

constexpr const char* kHelpFile = "\\QZ\\FRM\\OD_VIEW.HLP";
constexpr int kPieceChars = 80;
constexpr int kFirstHelpRow = 5;

// The next piece of the file: a line without its line end, or its next 80 characters when
// it is longer (a line end right after them belongs to that piece). False at the end of
// the file.
bool ReadPiece(FILE* fp, std::string& piece) {
    piece.clear();
    int c = EOF;
    while (piece.size() < size_t(kPieceChars) && (c = std::getc(fp)) != EOF && c != '\n')
        piece += char(c);
    if (piece.size() == size_t(kPieceChars)) {
        c = std::getc(fp);
        if (c != '\n' && c != EOF) std::ungetc(c, fp);
        return true;
    }
    return c == '\n' || !piece.empty();
}

}  // namespace

void HelpDisplay() {
    ScreenState& s = screen_state;
    FILE* fp = dos_fopen(kHelpFile, "r");
    if (fp == nullptr) {
        SetMsgLine1("\\QZ\\FRM\\OD_VIEW.HLP could not be opened %s", "--> Func( HelpDisplay )");
        MessageBox(service_state.msg_line1, press_space_text, viewer_screen.attr_alert_frame,
                   viewer_screen.attr_alert_text);
        return;
    }
    SetCursorMode(0);
    ClearWindow();
    s.cur_attr = s.normal_attr;
    PrintAt(1, 1, "HELP:  Screen ");
    s.cur_attr = s.reverse_attr;
    PrintHere(" Resume ");
    s.cur_attr = s.normal_attr;
    PrintAt(1, 2, "Ends this Help session.");
    const std::string half(39, '-');
    char rule[96];
    std::snprintf(rule, sizeof rule, "-%s%s", half.c_str(), half.c_str());
    PrintAt(1, 4, rule);

    // Only the first screenful is shown; there is no paging.
    std::string piece;
    for (int row = kFirstHelpRow; row <= s.screen_rows && ReadPiece(fp, piece); ++row)
        PrintAt(1, int16_t(row), piece.c_str());

    char end_line[96];
    std::snprintf(end_line, sizeof end_line, " You have reached the end of this help text. %s",
                  "Press ENTER to continue.  ");
    s.cur_attr = s.reverse_attr;
    PrintAt(1, int16_t(s.screen_rows - 1), end_line);
    // Any key ends the help; an extended key's scan code goes with it, so that it cannot
    // act as a key of the viewer.
    int16_t key, scan;
    ReadKeyPair(key, scan);
    s.cur_attr = s.normal_attr;
    std::fclose(fp);
    ApplyCursorMode();
}
