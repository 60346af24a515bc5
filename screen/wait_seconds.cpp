#include "screen/wait_seconds.h"

#include <ctime>

#include "pc/pc.h"

void WaitSeconds(int16_t seconds) {
    std::time_t start = std::time(nullptr);
    // Polls in short sleeps so the display keeps drawing and no processor time is burnt.
    while (std::difftime(std::time(nullptr), start) < seconds) pc_sleep_ms(50);
}
