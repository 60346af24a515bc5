#include "screen/message_box.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "screen/screen_state.h"
#include "screen/window.h"

const char* const contact_admin_text =
    "Contact the System Administrator.  Press space bar to exit the program . . . ";
const char* const press_space_text = "Press space bar to continue . . . ";

namespace {

void FormatLine(char* line, const char* format, va_list args) {
    // vsnprintf stops at the buffer: a longer message shows its first 100 characters.
    std::vsnprintf(line, kMsgLineChars + 1, format, args);
}

// The pieces of a message line that fit `width` columns: broken at blanks, a word longer
// than a whole piece cut. A line that fits is one piece, as it stands.
void WrapLine(const char* line, int width, std::vector<std::string>& pieces) {
    std::string text(line, strnlen(line, kMaxTextWrite));
    if (int(text.size()) <= width) {
        pieces.push_back(text);
        return;
    }
    size_t at = 0;
    while (at < text.size()) {
        size_t len = std::min(size_t(width), text.size() - at);
        if (at + len < text.size() && text[at + len] != ' ') {
            size_t blank = text.rfind(' ', at + len);
            if (blank != std::string::npos && blank > at) len = blank - at;
        }
        std::string piece = text.substr(at, len);
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        pieces.push_back(piece);
        at += len;
        while (at < text.size() && text[at] == ' ') ++at;
    }
}

}  // namespace

void SetMsgLine1(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatLine(service_state.msg_line1, format, args);
    va_end(args);
}

void SetMsgLine2(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatLine(service_state.msg_line2, format, args);
    va_end(args);
}

int16_t MessageBox(const char* line1, const char* line2, uint8_t frame_attr, uint8_t text_attr) {
    if (line1 == nullptr) line1 = "";
    if (line2 == nullptr) line2 = "";
    // The box is at most as wide as the screen inside its frame, and a line starts at its
    // second column; a line longer than the room left is broken into as many rows as it
    // needs, inside the frame, rather than run over the frame into the row below.
    const int room = screen_state.screen_cols - 3;
    std::vector<std::string> first, second;
    WrapLine(line1, room, first);
    WrapLine(line2, room, second);
    int w = 0;
    for (const auto* pieces : {&first, &second})
        for (const std::string& piece : *pieces) w = std::max(w, int(piece.size()));
    const int extra_rows = int(first.size() + second.size()) - 2;
    int16_t id =
        OpenWindow(int16_t((screen_state.screen_cols - w - 6) / 2),
                   int16_t(screen_state.screen_rows / 2 - 3 - extra_rows / 2), int16_t(w + 4),
                   int16_t(4 + extra_rows), kSingleBox, "", frame_attr, text_attr);
    if (id >= 0) {
        int16_t row = 2;
        for (const auto* pieces : {&first, &second})
            for (const std::string& piece : *pieces)
                PrintAt(int16_t((w - int(piece.size()) + 4) / 2), row++, piece.c_str());
    }
    dos_con_putc(7);
    int16_t key = WaitConsoleKey();
    if (id >= 0) CloseWindow();
    return key;
}

int16_t WaitConsoleKey() {
    int key = dos_con_getch();
    if (key == 0) dos_con_getch();
    return int16_t(key);
}

// Any non-zero flag is stored as 1.
void SetAbortFlag(int16_t flag) { service_state.abort_flag = flag != 0 ? 1 : 0; }
