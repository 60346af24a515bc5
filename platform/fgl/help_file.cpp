// The help file and SHOWHELP (format in help_file.h).
#include "fgl/help_file.h"

#include <cctype>

#include "fgl/options.h"
#include "fgl/scr_keys.h"
#include "fgl/scr_state.h"
#include "fgl/scr_statements.h"
#include "fgl/win_window.h"

namespace {

// The help window: over the whole screen but its outer frame, so that any help text of
// the system fits; the name cannot clash with a 4GL window name.
constexpr const char* help_window = "help$window";
constexpr int help_rows = 22, help_cols = 78;
constexpr int text_rows = help_rows - 2;  // the last two lines carry the key hint
constexpr size_t text_width = 76;

int read_help(const std::string& path, help_file& out, std::string& error) {
    std::string text;
    int read = scr_read_text_file(path, text);
    if (read == 1) {
        error = "The help file " + (path.empty() ? std::string("(none named)") : path) +
                " cannot be opened.";
        return scr_err_help_file;
    }
    if (read == 2) {
        error = "The help file " + path + " cannot be read.";
        return scr_err_help_file;
    }
    return help_parse(text, out, error);
}

// Shows lines page by page; returns when the user has seen the last page or pressed Esc.
void show_pages(const std::vector<std::string>& lines) {
    size_t first = 0;
    for (;;) {
        win_clear(help_window);
        for (int r = 0; r < text_rows && first + size_t(r) < lines.size(); ++r)
            scr_display_at(r + 1, 2, lines[first + size_t(r)].substr(0, text_width));
        bool more = first + size_t(text_rows) < lines.size();
        scr_display_at(help_rows, 2,
                       more ? "Press any key for more, Esc to end." : "Press any key to continue.");
        win_set_cursor(*win_current_record(), help_rows, 2);
        int key = scr_read_key();
        if (!more || key == scr_key_esc) return;
        first += size_t(text_rows);
    }
}

}  // namespace

int help_parse(std::string_view text, help_file& out, std::string& error) {
    out.messages.clear();
    std::vector<std::string>* cur = nullptr;
    int line_no = 0;
    for (const std::string& line : scr_text_lines(text)) {
        ++line_no;
        if (!line.empty() && line[0] == '.') {
            std::string num = line.substr(1);
            while (!num.empty() && num.back() == ' ') num.pop_back();
            bool digits = !num.empty() && num.size() <= 5;
            for (char c : num) digits = digits && std::isdigit(static_cast<unsigned char>(c));
            if (!digits) {
                error = "help file line " + std::to_string(line_no) +
                        ": a message line needs its number";
                return scr_err_help_file;
            }
            int n = std::stoi(num);
            if (out.messages.count(n)) {
                error = "help file line " + std::to_string(line_no) + ": message " + num +
                        " is given twice";
                return scr_err_help_file;
            }
            cur = &out.messages[n];
            continue;
        }
        if (cur) cur->push_back(line);
    }
    // Blank lines at the end of a message are the gap before the next one.
    for (auto& m : out.messages)
        while (!m.second.empty() && m.second.back().find_first_not_of(' ') == std::string::npos)
            m.second.pop_back();
    return 0;
}

int builtin_showhelp(int number) {
    scr_begin();
    help_file help;
    std::string error;
    int rc = read_help(opt.help_file, help, error);
    if (rc == 0 && !help.messages.count(number)) {
        rc = scr_err_help_message;
        error = "Help message " + std::to_string(number) + " is not in the help file " +
                opt.help_file + ".";
    }
    int open =
        win_open(help_window, 2, 2, help_rows, help_cols, {.border = true, .colour = scr_white});
    if (open != 0) return open;
    show_pages(rc == 0 ? help.messages[number] : std::vector<std::string>{error});
    win_close(help_window);
    return rc == 0 ? scr_ok() : scr_fail(rc, error);
}
