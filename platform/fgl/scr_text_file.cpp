// Whole-file reads of the run-time's own text files (forms and help files).
#include "fgl/scr_state.h"

#include <cstdio>

#include "dos/dos.h"

int scr_read_text_file(const std::string& dos_path, std::string& text) {
    FILE* f = dos_path.empty() ? nullptr : dos_fopen(dos_path.c_str(), "r");
    if (!f) return 1;
    text.clear();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool read_error = std::ferror(f) != 0;
    std::fclose(f);
    return read_error ? 2 : 0;
}
