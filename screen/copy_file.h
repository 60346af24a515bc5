// File copy of the local cache.
#pragma once

#include <cstdint>

// Copies source to destination (DOS paths); 0, or the error number. A copy that fails
// part-way leaves no destination behind.
int16_t CopyFile(const char* source, const char* destination);
// The same copy; kept for callers of the shell form, which never runs a command line.
int16_t CopyFileByShell(const char* source, const char* destination);
