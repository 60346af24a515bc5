#include "screen/video_copy.h"

#include <cstring>

#include "pc/pc.h"
#include "screen/screen_state.h"

namespace {

constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint16_t kCgaModePort = 0x3D8;
constexpr uint8_t kRetraceBit = 0x08;
// A real retrace comes every 16 ms; a port that never toggles must not hang the program.
constexpr long kMaxRetracePolls = 1000000;

void WaitForRetraceStart() {
    long polls = 0;
    while ((pc_inp(kCgaStatusPort) & kRetraceBit) && ++polls < kMaxRetracePolls) {}
    polls = 0;
    while (!(pc_inp(kCgaStatusPort) & kRetraceBit) && ++polls < kMaxRetracePolls) {}
}

}  // namespace

void VideoCopy(const void* source, void* destination, size_t nbytes) {
    if (nbytes == 0 || source == destination) return;
    if (screen_state.cga_snow == 1) {
        // The BIOS keeps the mode-control register's value; the port itself is write-only.
        uint8_t mode_control = pc_peekb(0x0040, 0x0065);
        WaitForRetraceStart();
        pc_outp(kCgaModePort, uint8_t(mode_control & 0x37));
        std::memmove(destination, source, nbytes);
        pc_outp(kCgaModePort, mode_control);
    } else {
        std::memmove(destination, source, nbytes);
    }
    pc_touch();
}
