/*
 * Looks only at the first two characters, so "C:" and "c:\x" both give 3.
 */
#include "screen/path_drive.h"

#include <cctype>

int PathDrive(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') return 0;
    const unsigned char letter = static_cast<unsigned char>(path[0]);
    if (!std::isalpha(letter)) return -1;
    return std::toupper(letter) - 'A' + 1;
}
