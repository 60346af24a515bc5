// Disk free space (INT 21h 36h) from the host file system, or the fixed figure free=
// of the drive table, in the clusters x sectors x bytes form DOS reports.
#include "dos/dos_state.h"

#include <sys/statvfs.h>

namespace {

// The largest 32-bit byte count that a 4 KiB-cluster geometry can report exactly; callers
// multiply the three figures in 32 bits.
constexpr uint64_t max_bytes = 0xFFFFF000ull;

// Chooses a geometry that reproduces the byte count exactly: 4 KiB clusters of 512-byte
// sectors when it divides, else 512-byte clusters, else clusters of one byte.
void fill(uint64_t avail, uint64_t total, dos_dfree* df) {
    avail = avail > max_bytes ? max_bytes : avail;
    total = total > max_bytes ? max_bytes : total;
    if (total < avail) total = avail;
    unsigned spc, bps;
    if (avail % 4096 == 0) {
        spc = 8;
        bps = 512;
    } else if (avail % 512 == 0) {
        spc = 1;
        bps = 512;
    } else {
        spc = 1;
        bps = 1;
    }
    uint64_t unit = uint64_t(spc) * bps;
    df->avail_clusters = unsigned(avail / unit);
    df->total_clusters = unsigned(total / unit);
    df->sectors_per_cluster = spc;
    df->bytes_per_sector = bps;
}

}  // namespace

int dos_getdfree(int drive, dos_dfree* df) {
    dos_call call;
    int d = drive == 0 ? dos_st.current : drive - 1;
    if (!df || d < 0 || d > 25 || !dos_st.drives[d].present) {
        dos_set_error("getdfree: no such drive");
        return -1;
    }
    if (!dos_drive_ready(d)) return -1;
    const dos_drive& dr = dos_st.drives[d];
    if (dr.has_free) {
        fill(dr.free_bytes, dr.free_bytes, df);
        return 0;
    }
    struct statvfs vs;
    if (statvfs(dr.host_root.c_str(), &vs) != 0) {
        dos_set_error(std::string("getdfree: cannot read the free space of ") + dr.host_root);
        return -1;
    }
    fill(uint64_t(vs.f_bavail) * vs.f_frsize, uint64_t(vs.f_blocks) * vs.f_frsize, df);
    return 0;
}
