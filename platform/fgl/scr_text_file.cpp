// Whole-file reads of the run-time's own text files (forms and help files).
#include "fgl/scr_state.h"

#include <cstdio>

#include "dos/dos.h"

// Reads a text file whole into one string and cuts such a string into lines at newlines, dropping
// one CR before each, so "a\r\n\nb\n" gives "a", "" and "b" with no empty line after the last
// newline.
std::vector<std::string> scr_text_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        std::string line(
            text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at));
        at = nl == std::string_view::npos ? text.size() : nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Returns 1 with text untouched when the path is empty or does not open, and 2 when a read fails,
// with text then holding what came before the failure.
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
