// The drive a DOS path names, as the free-space query numbers drives.
#pragma once

#include <string>

// 1 for A:, 2 for B:, ... (either case); 0, the current drive, when the path names none;
// -1 when the character before its colon is no drive letter.
int PathDrive(const std::string& path);
