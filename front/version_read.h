// The installed version text.
#pragma once

#include <string>

// The first line of "\QZ\VERS.DAT" (at most 53 characters, its line break kept when it
// fits), or "ERROR" when the file cannot be opened or has no line.
std::string ReadVersionLine();
// 4GL: ReadVersion() RETURNING CHAR.
int ReadVersion(int nargs);
