/*
 * Fetches the version line through the DOS layer and hands it to 4GL callers on the value stack.
 */
#include "front/version_read.h"

#include <cstdio>

#include "dos/dos.h"
#include "fgl/value_stack.h"

namespace {
constexpr int kVersionChars = 53;
}

std::string ReadVersionLine() {
    FILE* f = dos_fopen("\\QZ\\VERS.DAT", "r");
    if (f == nullptr) return "ERROR";
    // One byte beyond the limit, for the terminator fgets adds.
    char line[kVersionChars + 1];
    bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    return got ? std::string(line) : std::string("ERROR");
}

int ReadVersion(int /*nargs*/) {
    std::string v = ReadVersionLine();
    vs_push_c_string(v.c_str());
    return 1;
}
