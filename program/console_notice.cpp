/*
 * Reads each character cell of the active display page through BIOS calls, then prints the text
 * through DOS; the destructor writes the cells back. Both passes go row by row in the same order,
 * so a running index finds the cell for each position.
 */
#include "program/console_notice.h"

#include <cstdio>

#include "dos/dos.h"
#include "pc/pc.h"

namespace {

void SetCursor(uint8_t page, uint16_t row_col) {
    pc_int10_call(0x0200, uint16_t(page << 8), 0, row_col);
}

}  // namespace

ConsoleNotice::ConsoleNotice(const char* text) {
    page_ = pc_int10_call(0x0F00).bh();
    pc_screen_view v = pc_view();
    rows_ = v.rows;
    cols_ = v.cols;
    cursor_ = pc_int10_call(0x0300, uint16_t(page_ << 8)).dx;
    cells_.reserve(size_t(rows_ * cols_));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            SetCursor(page_, uint16_t(r << 8 | c));
            cells_.push_back(pc_int10_call(0x0800, uint16_t(page_ << 8)).ax);
        }
    // Reading the cells moved the cursor, and the text has to start where the program left it.
    SetCursor(page_, cursor_);
    FILE* out = dos_con_stream();
    std::fputs(text, out);
    std::fflush(out);
    // The display shows the notice now, not at the next key the program reads.
    pc_sleep_ms(0);
}

ConsoleNotice::~ConsoleNotice() {
    size_t i = 0;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c, ++i) {
            SetCursor(page_, uint16_t(r << 8 | c));
            uint16_t cell = cells_[i];
            // A cell of 0x1F41 gives AL 0x41, the character, and BL 0x1F, its attribute.
            pc_int10_call(uint16_t(0x0900 | (cell & 0xFF)), uint16_t(page_ << 8 | cell >> 8), 1);
        }
    SetCursor(page_, cursor_);
    pc_sleep_ms(0);
}
