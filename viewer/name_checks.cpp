/*
 * Tests names by their characters alone, without touching the disk; a path is split at backslashes
 * and each piece must pass as a single name.
 */
#include "viewer/name_checks.h"

bool IsSingleName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:*?") == std::string::npos;
}

bool IsRootedNamePath(const std::string& path) {
    if (path.empty() || path[0] != '\\') return false;
    size_t start = 1;
    for (;;) {
        size_t end = path.find('\\', start);
        // A doubled or trailing backslash yields an empty piece, so "\A\" fails on its second
        // pass.
        if (!IsSingleName(
                path.substr(start, end == std::string::npos ? std::string::npos : end - start)))
            return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}
