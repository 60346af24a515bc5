// The one instance of the emulated PC's state, shared by the files of the pc layer.
// pc_reset() puts it back to power-on; nothing outside platform/pc includes this header.
#pragma once

#include "pc/pc.h"

#include <array>
#include <deque>
#include <vector>

constexpr int pc_max_pages = 8;

struct pc_cursor_pos {
    uint8_t row = 0, col = 0;
};

struct pc_machine {
    pc_config cfg;
    std::vector<pc_text_mode> modes;  // the standard text modes and the site's extended ones

    // Video memory per segment, and the multitasker's shadow buffer that replaces the
    // visible memory when it is switched on.
    std::array<uint8_t, pc_video_segment_bytes> seg_b800{};
    std::array<uint8_t, pc_video_segment_bytes> seg_b000{};
    std::array<uint8_t, pc_video_segment_bytes> shadow{};

    pc_text_mode mode{3, 25, 80, false};
    uint8_t active_page = 0;
    std::array<pc_cursor_pos, pc_max_pages> cursor{};
    uint8_t cursor_start = 6, cursor_end = 7;

    std::array<uint8_t, 256> bda{};  // BIOS data area, segment 0040h
    uint8_t mode_control = 0x29;     // last value written to port 3D8h
    uint32_t status_reads = 0;       // drives the retrace bit of port 3DAh

    uint64_t generation = 1;
    std::deque<uint16_t> keys;
    pc_display* display = nullptr;
    bool finished = false;
};

extern pc_machine pc_m;

// Bytes one page takes in memory: the BIOS rounds the page to a 2 KiB boundary.
size_t pc_page_bytes(const pc_text_mode& m);
int pc_page_count(const pc_text_mode& m);
// The memory the screen is read from and the BIOS writes to: the shadow buffer when a
// multitasker is present, else the segment of the current mode.
uint8_t* pc_visible_memory();
// Sets a mode with its power-on side effects (memory cleared, cursor home, BIOS data).
void pc_apply_mode(const pc_text_mode& m);
void pc_changed();
