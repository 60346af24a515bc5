#include "screen/wait_seconds.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "pc/pc.h"

void WaitSeconds(int16_t seconds) {
    using namespace std::chrono;
    const std::time_t start = std::time(nullptr);
    const system_clock::time_point until =
        system_clock::from_time_t(start) + std::chrono::seconds(seconds);
    // Sleeps in short steps up to the moment the whole seconds have moved on, so the display
    // keeps drawing. A display that does not pause (a headless run) returns from its sleep
    // at once; then the wait ends too rather than burning processor time to the deadline.
    while (std::difftime(std::time(nullptr), start) < seconds) {
        const long long left = duration_cast<milliseconds>(until - system_clock::now()).count() + 1;
        const steady_clock::time_point before = steady_clock::now();
        pc_sleep_ms(int(std::clamp(left, 1LL, 50LL)));
        if (steady_clock::now() - before < milliseconds(1)) return;
    }
}
