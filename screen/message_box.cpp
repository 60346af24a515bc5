/*
 * Shows a two-line alert and waits for a key, and fills the message lines and the abort flag kept
 * in service_state. MessageBox draws the two strings its caller passes and does not read the
 * stored lines by itself.
 */
#include "screen/message_box.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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
    int l1 = int(strnlen(line1, kMaxTextWrite)), l2 = int(strnlen(line2, kMaxTextWrite));
    int w = l1 > l2 ? l1 : l2;
    // The longer line sets the width: with 80 columns and w = 34 the window is placed at column
    // (80 - 34 - 6) / 2 = 20.
    int16_t id = OpenWindow(int16_t((screen_state.screen_cols - w - 6) / 2),
                            int16_t(screen_state.screen_rows / 2 - 3), int16_t(w + 4), 4,
                            kSingleBox, "", frame_attr, text_attr);
    // Without a window nothing is printed, but the bell and the key wait still happen; CloseWindow
    // is skipped too, as there is no window of this call to close.
    if (id >= 0) {
        // Each line is centred on its own: with w = 34 and l1 = 20 it starts at column (34 - 20 +
        // 4) / 2 = 9.
        PrintAt(int16_t((w - l1 + 4) / 2), 2, line1);
        PrintAt(int16_t((w - l2 + 4) / 2), 3, line2);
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
