// The CGA status and mode-control ports and byte access to real-mode memory (the BIOS
// data area and the two video segments).
#include "pc/pc_machine.h"

namespace {

// One frame as the status port shows it to a polling loop: a stretch of display time
// with horizontal retraces (bit 0), then the vertical retrace (bits 0 and 3). Counting
// reads instead of time makes every wait loop end after a few reads, and the same way
// on every run.
constexpr uint32_t frame_reads = 8;
constexpr uint32_t retrace_reads = 2;

}  // namespace

uint8_t pc_inp(uint16_t port) {
    if (port == 0x3DA) {
        uint32_t phase = pc_m.status_reads++ % frame_reads;
        bool vertical = phase >= frame_reads - retrace_reads;
        uint8_t v = 0;
        if (vertical)
            v |= 0x08 | 0x01;
        else if (phase & 1)
            v |= 0x01;
        return v;
    }
    if (port == 0x3D8) return pc_m.mode_control;
    return 0xFF;
}

void pc_outp(uint16_t port, uint8_t value) {
    if (port != 0x3D8) return;
    // Only the video-enable bit changes what the screen shows.
    bool blanking_changed = ((pc_m.mode_control ^ value) & 0x08) != 0;
    pc_m.mode_control = value;
    if (blanking_changed) pc_changed();
}

uint8_t pc_peekb(uint16_t segment, uint16_t offset) {
    if (segment == 0x0040) return offset < pc_m.bda.size() ? pc_m.bda[offset] : 0;
    if (uint8_t* p = pc_video_ptr(segment, offset)) return *p;
    return 0xFF;
}

void pc_pokeb(uint16_t segment, uint16_t offset, uint8_t value) {
    if (segment == 0x0040) {
        if (offset < pc_m.bda.size()) pc_m.bda[offset] = value;
        return;
    }
    if (uint8_t* p = pc_video_ptr(segment, offset)) {
        *p = value;
        pc_changed();
    }
}
