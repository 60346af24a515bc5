// Parser of the headless key script.
#include "term/key_script.h"

#include "term/bios_keys.h"
#include "term/cp437.h"

#include <strings.h>
#include <cctype>

namespace {

// Turns the text of a script into a list of steps in one pass from left to right. run() skips
// blanks and comments and hands the start of each token to quoted() or word(), which move pos past
// what they accept and append to steps. Neither of them steps over a newline, so run() alone
// counts lines. The first error goes through fail(), whose false travels back up and ends the
// pass.
struct parser {
    const std::string& text;
    const std::string& file;
    std::vector<term_script_step>* steps;
    std::string* error;
    size_t pos = 0;
    int line = 1;

    bool fail(const std::string& what) {
        *error = file + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    void add_key(uint16_t k) { steps->push_back({term_script_step::key, k, line}); }

    bool quoted() {
        int start_line = line;
        ++pos;  // the opening quote
        std::string chars;
        for (;;) {
            if (pos >= text.size() || text[pos] == '\n')
                return line = start_line, fail("text without its closing quote");
            char c = text[pos];
            if (c == '"') {
                ++pos;
                break;
            }
            if (c == '\\') {
                // A backslash at the very end of the script reads as a NUL here and fails as an
                // unknown escape, instead of indexing past the text.
                char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
                if (next != '"' && next != '\\')
                    return fail("unknown escape in text (only \\\" and \\\\ are known)");
                chars += next;
                pos += 2;
                continue;
            }
            chars += c;
            ++pos;
        }
        // Decoding waits until the closing quote is found, so an unclosed text adds no keys. A bad
        // character later in the text does leave the keys before it in steps.
        const auto* s = reinterpret_cast<const unsigned char*>(chars.data());
        for (size_t i = 0; i < chars.size();) {
            char32_t cp = 0;
            int n = term_utf8_decode(s + i, chars.size() - i, &cp);
            // This covers both a character cut short (0) and invalid bytes (-1), and so guarantees
            // that i moves forward.
            if (n <= 0) return fail("text is not UTF-8");
            uint16_t k = term_typed_key(cp);
            if (!k) return fail("character in text that the PC keyboard cannot type");
            add_key(k);
            i += size_t(n);
        }
        return true;
    }

    bool word() {
        size_t start = pos;
        // A quote or "#" ends a name without a blank, so ENTER"abc" is two tokens. The delimiter
        // stays for run(), which calls this only on some other character, so the token is not
        // empty.
        while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])) &&
               text[pos] != '#' && text[pos] != '"')
            ++pos;
        std::string tok = text.substr(start, pos - start);
        if (strcasecmp(tok.c_str(), "SNAP") == 0) {
            steps->push_back({term_script_step::snap, 0, line});
            return true;
        }
        if (strcasecmp(tok.c_str(), "SNAP-ATTR") == 0) {
            steps->push_back({term_script_step::snap_attr, 0, line});
            return true;
        }
        if (strcasecmp(tok.c_str(), "HOLD") == 0) {
            steps->push_back({term_script_step::hold, 0, line});
            return true;
        }
        uint16_t k = 0;
        if (!term_key_by_name(tok, &k)) return fail("unknown key name \"" + tok + "\"");
        add_key(k);
        return true;
    }

    bool run() {
        while (pos < text.size()) {
            char c = text[pos];
            // The newline must be tested before isspace, which accepts it too, or the line count
            // would stand still. Comments stop in front of it for the same reason.
            if (c == '\n') {
                ++line;
                ++pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos;
            } else if (c == '#') {
                while (pos < text.size() && text[pos] != '\n') ++pos;
            } else if (c == '"') {
                if (!quoted()) return false;
            } else if (!word()) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

bool term_script_parse(const std::string& text, const std::string& file_name,
                       std::vector<term_script_step>* steps, std::string* error) {
    // Steps from an earlier use of the vector are dropped. After a failure it holds the steps read
    // before the error, so the result counts only when true is returned.
    steps->clear();
    parser p{text, file_name, steps, error};
    return p.run();
}
