// A notice written straight over the screen through the DOS console while the program waits,
// as the front end's other reports are; when it goes, the screen and the cursor come back
// exactly as they were, so it leaves nothing standing.
#pragma once

#include <cstdint>
#include <vector>

class ConsoleNotice {
public:
    explicit ConsoleNotice(const char* text);
    ~ConsoleNotice();
    ConsoleNotice(const ConsoleNotice&) = delete;
    ConsoleNotice& operator=(const ConsoleNotice&) = delete;

private:
    uint8_t page_ = 0;
    int rows_ = 0, cols_ = 0;
    uint16_t cursor_ = 0;          // DH row, DL column, as the BIOS gives them
    std::vector<uint16_t> cells_;  // attribute << 8 | character, row-major
};
