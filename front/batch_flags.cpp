/*
 * Keeps one character flag per hit of a list, numbered from 1, in a single global store that lives
 * either in memory or in a temporary file. Creating a store frees the previous one, then tries
 * memory and falls back to the file; get and set work on whichever kind is current. The last four
 * functions wrap these calls for the value stack, popping their arguments and returning the number
 * of values they pushed.
 */
#include "front/batch_flags.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dos/dos.h"
#include "fgl/value_stack.h"
#include "screen/message_box.h"
#include "screen/path_drive.h"

BatchFlagStore batch_flags;

namespace {

constexpr int kNameAttempts = 100;

void ReportBatchFailure() {
    dos_con_puts("\nBatching is not working correctly.  Press space bar to continue.\n");
    WaitConsoleKey();
}

// Drive number for the free-space query: the directory's drive letter, or the current
// drive when the directory names no drive letter.
int DriveOf(const std::string& dir) { return std::max(PathDrive(dir), 0); }

// A failed query counts as no space. The first factor is widened so that the product is not
// computed in a narrower type.
bool EnoughSpace(const std::string& dir, unsigned long long needed) {
    dos_dfree df{};
    if (dos_getdfree(DriveOf(dir), &df) != 0) return false;
    unsigned long long free_bytes =
        (unsigned long long)df.avail_clusters * df.sectors_per_cluster * df.bytes_per_sector;
    return free_bytes >= needed;
}

// Also clears up after a half-made store, so it tests the handle and the path separately. The hit
// count is left to the caller.
void DropFile() {
    batch_flags.file_part_start = -1;
    if (batch_flags.batch_flags_file) std::fclose(batch_flags.batch_flags_file);
    if (!batch_flags.batch_flags_path.empty()) dos_remove(batch_flags.batch_flags_path.c_str());
    batch_flags.batch_flags_file = nullptr;
    batch_flags.batch_flags_path.clear();
    batch_flags.kind = BatchStoreKind::none;
}

// Creates a new file of a unique name; the name is claimed by the exclusive open itself, so
// two programs can never share one store.
bool OpenUniqueFile(const std::string& dir) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = dir + "QZXXXXXX";
        // The template is rebuilt on each attempt because making the name overwrites its X's.
        std::vector<char> tmpl(name.begin(), name.end());
        tmpl.push_back('\0');
        if (dos_mktemp(tmpl.data()) == nullptr) return false;
        FILE* f = dos_fopen(tmpl.data(), "wb+x");
        if (f != nullptr) {
            batch_flags.batch_flags_file = f;
            batch_flags.batch_flags_path = tmpl.data();
            return true;
        }
        // Only a name that already exists is worth another attempt; any other error would come
        // back.
        if (errno != EEXIST) return false;
    }
    return false;
}

bool CreateFileStore(int32_t n) {
    batch_flags.file_part_start = -1;
    std::string dir = BatchFlagsDirectory();
    if (!OpenUniqueFile(dir)) return false;
    // Set as soon as the file exists; on a later failure the caller drops the file.
    batch_flags.kind = BatchStoreKind::file;
    // Rounds up with room to spare: n of exactly two blocks gives three, and n = 0 still gives
    // one.
    const long blocks = n / kBatchFileBlock + 1;
    if (!EnoughSpace(dir, (unsigned long long)blocks * kBatchFileBlock)) return false;
    char blanks[kBatchFileBlock];
    std::memset(blanks, ' ', sizeof blanks);
    for (long b = 0; b < blocks; ++b)
        if (std::fwrite(blanks, 1, sizeof blanks, batch_flags.batch_flags_file) != sizeof blanks)
            return false;
    return std::fflush(batch_flags.batch_flags_file) == 0;
}

bool InRange(int32_t hit) { return hit >= 1 && hit <= batch_flags.hits; }

}  // namespace

std::string BatchFlagsDirectory() {
    std::string dir;
    // QZ_CACHE wins even when set but empty, which gives "\". Otherwise QZ_D of "C" gives
    // "C:\QZ\".
    if (const char* cache = std::getenv("QZ_CACHE")) {
        dir = cache;
    } else if (const char* d = std::getenv("QZ_D"); d != nullptr && d[0] != '\0') {
        dir = std::string(1, d[0]) + ":\\QZ";
    } else {
        dir = "\\QZ";
    }
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    return dir;
}

// The old store is gone even when n is negative and refused.
bool BatchFlagsCreate(int32_t n) {
    BatchFlagsFree();
    if (n < 0) return false;
    batch_flags.hits = n;
    // One byte more than n is needed for the closing null, so 100 flags need a limit of at least
    // 101.
    if (size_t(n) + 1 <= batch_flags.block_limit) {
        try {
            batch_flags.batch_flags_mem.assign(size_t(n) + 1, ' ');
            batch_flags.batch_flags_mem[size_t(n)] = '\0';
            batch_flags.kind = BatchStoreKind::memory;
            return true;
        } catch (const std::bad_alloc&) {
            std::vector<char>().swap(batch_flags.batch_flags_mem);
        }
    }
    if (CreateFileStore(n)) return true;
    // A store that failed leaves no file behind.
    DropFile();
    batch_flags.hits = 0;
    return false;
}

void BatchFlagsFree() {
    if (batch_flags.kind == BatchStoreKind::file) DropFile();
    std::vector<char>().swap(batch_flags.batch_flags_mem);
    batch_flags.kind = BatchStoreKind::none;
    batch_flags.hits = 0;
}

char BatchFlagGet(int32_t hit) {
    if (!InRange(hit)) return ' ';
    if (batch_flags.kind == BatchStoreKind::memory)
        return batch_flags.batch_flags_mem[size_t(hit - 1)];
    if (batch_flags.kind != BatchStoreKind::file) return ' ';
    long pos = long(hit - 1);
    std::vector<char>& part = batch_flags.file_part;
    long& start = batch_flags.file_part_start;
    // Reads go through a cached part of the file; a start of -1 means that nothing valid is
    // cached.
    if (start < 0 || pos < start || pos >= start + long(part.size())) {
        FILE* f = batch_flags.batch_flags_file;
        // Invalidated before the refill, so a failed seek cannot leave old bounds over new
        // contents.
        start = -1;
        part.resize(kBatchFilePart);
        // Rounds down to a multiple of the part size, so neighbouring hits share one read.
        long from = pos / kBatchFilePart * kBatchFilePart;
        if (std::fseek(f, from, SEEK_SET) != 0) return ' ';
        part.resize(std::fread(part.data(), 1, part.size(), f));
        start = from;
        if (pos >= start + long(part.size())) return ' ';
    }
    char c = part[size_t(pos - start)];
    return c == char(255) ? ' ' : c;
}

bool BatchFlagSet(char flag, int32_t hit) {
    bool ok = false;
    if (InRange(hit) && batch_flags.kind == BatchStoreKind::memory) {
        batch_flags.batch_flags_mem[size_t(hit - 1)] = flag;
        ok = true;
    } else if (InRange(hit) && batch_flags.kind == BatchStoreKind::file) {
        FILE* f = batch_flags.batch_flags_file;
        // The seek is also what C requires between reading and writing one stream, and the flush
        // lets a later read follow.
        ok = std::fseek(f, long(hit - 1), SEEK_SET) == 0 && std::fputc(flag, f) != EOF &&
             std::fflush(f) == 0;
        long pos = long(hit - 1), start = batch_flags.file_part_start;
        if (!ok)
            batch_flags.file_part_start = -1;  // the file may hold either flag now: read it again
        else if (start >= 0 && pos >= start && pos < start + long(batch_flags.file_part.size()))
            batch_flags.file_part[size_t(pos - start)] = flag;
    }
    if (!ok) ReportBatchFailure();
    return ok;
}

int CreateBatchFlags(int /*nargs*/) {
    int32_t n = vs_pop_long();
    vs_push_c_short(BatchFlagsCreate(n) ? 1 : 0);
    return 1;
}

int FreeBatchFlags(int /*nargs*/) {
    BatchFlagsFree();
    return 0;
}

int GetBatchFlag(int /*nargs*/) {
    int32_t hit = vs_pop_long();
    char mark[3] = {BatchFlagGet(hit), ' ', '\0'};
    vs_push_c_string(mark);
    return 1;
}

int SetBatchFlag(int /*nargs*/) {
    // Arguments come off the stack last first: the hit, then the flag.
    int32_t hit = vs_pop_long();
    char flag[2];
    vs_pop_char(flag, sizeof flag);
    // An empty flag is stored as a blank. The result can be ignored because a failure has already
    // been reported on the console.
    BatchFlagSet(flag[0] == '\0' ? ' ' : flag[0], hit);
    return 0;
}
