// The local cache of multi-user installations: one container file, CACHE.FIL, in the cache
// folder (QZ_CACHE, else \QZ), and CACHE.DIR, whose first line is the source path of that
// file and whose second line is the label of the disk it came from.
//
// Several programs may share the folder. Each holds the folder's lock (a record lock on
// CACHE.LCK) from its look into CACHE.DIR until its CACHE.FIL is open, so a program waits
// for another's copy instead of reading it half-made or failing. A new copy is made under a
// name of its own (CACHEnnn.NEW, created exclusively), written through to the disk, and
// takes the place of CACHE.FIL only when it is complete; the new CACHE.DIR, written and
// committed under another name (CACHE.DNW) meanwhile, takes its name after that. So
// an interrupted or failed copy, even a power cut, leaves the previous entry whole or none,
// and CACHE.DIR never names a file that CACHE.FIL does not hold. A program that has opened
// CACHE.FIL goes on reading its own copy when another program replaces it.
#pragma once

#include <cstdint>
#include <string>

struct LocalCacheState {
    // The copy into the cache (CopyFile); tests replace it to make a copy fail part-way.
    int16_t (*copy_file)(const char* source, const char* destination) = nullptr;
    // The multi-user answer of the last OpenODFile: whether its stream reads the cache copy.
    int16_t opened_multi_user = 0;
};
extern LocalCacheState local_cache;
void ResetLocalCache();

// The cache folder as configured: QZ_CACHE, or \QZ when it is unset or empty.
std::string CacheFolder();
