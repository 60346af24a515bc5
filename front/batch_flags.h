// The hit list's batch marks: one byte per hit ("B" marked, blank not), in a memory block
// or, when no block of that size can be had, in a temporary file "QZxxxxxx".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr size_t kBatchBlockLimit = 65512;  // the largest memory block of one store
constexpr int kBatchFileBlock = 1000;       // the file grows in blocks of this many blanks
constexpr long kBatchFilePart = 4096;       // flags read from the file at a time

enum class BatchStoreKind { none, memory, file };

struct BatchFlagStore {
    BatchStoreKind kind = BatchStoreKind::none;
    int32_t hits = 0;
    std::vector<char> batch_flags_mem;  // hits blanks and a terminator
    FILE* batch_flags_file = nullptr;
    std::string batch_flags_path;
    size_t block_limit = kBatchBlockLimit;  // a store of more bytes goes to a file
    // The part of the file read last (a page of the hit list reads flags side by side):
    // bytes from file_part_start on, -1 when none is held.
    std::vector<char> file_part;
    long file_part_start = -1;
};
extern BatchFlagStore batch_flags;

// Plain entry points.
bool BatchFlagsCreate(int32_t n);
void BatchFlagsFree();
char BatchFlagGet(int32_t hit);
// false when the mark could not be stored (the user has been told).
bool BatchFlagSet(char flag, int32_t hit);
// The directory the file goes to, with its closing backslash.
std::string BatchFlagsDirectory();

// 4GL entry points.
int CreateBatchFlags(int nargs);  // (n INTEGER) RETURNING SMALLINT
int FreeBatchFlags(int nargs);
int GetBatchFlag(int nargs);  // (hit INTEGER) RETURNING CHAR(2)
int SetBatchFlag(int nargs);  // (flag CHAR(1), hit INTEGER)
