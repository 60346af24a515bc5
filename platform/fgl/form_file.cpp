// Reading compiled forms (format in form_file.h).
#include "fgl/form_file.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "fgl/scr_state.h"
#include "fgl/win_window.h"

namespace {

// The loaded forms of the run, by DOS path as the program named it (upper case).
struct form_cache_t {
    // Owns the forms. The pointers that form_load hands out stay valid until form_forget_all
    // clears the map.
    std::map<std::string, std::unique_ptr<form_file>> forms;
};
form_cache_t form_cache;

std::string upper(std::string_view s) {
    std::string r(s);
    // The cast is needed because toupper is undefined for negative values, which bytes above 127
    // are where char is signed.
    for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string trim(std::string_view s) {
    // b and e bound the half-open range to keep; a text of blanks only ends with b == e and gives
    // an empty string.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// A digit may come first, so "5" passes; tags and field names share this test.
bool is_name(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// A whole decimal number in 1 .. limit; -1 otherwise.
int small_number(std::string_view s, int limit) {
    std::string t = trim(s);
    // The length limit also keeps v at 99999 or less, so the sum below cannot overflow.
    if (t.empty() || t.size() > 5) return -1;  // 32767 has five digits
    int v = 0;
    for (char c : t) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= limit ? v : -1;
}

// Case and outer blanks do not matter. On failure why is set and t is left untouched; on success
// only the members that belong to the kind are written.
bool parse_type(std::string_view text, form_type& t, std::string& why) {
    std::string s = upper(trim(text));
    std::string args;
    size_t open = s.find('(');
    std::string base = trim(s.substr(0, open));
    if (open != std::string::npos) {
        if (s.back() != ')') {
            why = "the type " + s + " lacks its closing parenthesis";
            return false;
        }
        // For DECIMAL(8,2) open is 7 and the size 12, so three characters from index 8 are taken:
        // "8,2".
        args = s.substr(open + 1, s.size() - open - 2);
    }
    if (base == "SMALLINT" || base == "INTEGER" || base == "INT" || base == "DATE") {
        // Testing open as well refuses empty parentheses, as in DATE().
        if (!args.empty() || open != std::string::npos) {
            why = "the type " + base + " takes no size";
            return false;
        }
        t.kind = base == "SMALLINT" ? form_kind::smallint
                 : base == "DATE"   ? form_kind::date
                                    : form_kind::integer;
        return true;
    }
    if (base == "CHAR") {
        // A bare CHAR has length 1, but CHAR() fails because small_number refuses an empty text.
        int n = open == std::string::npos ? 1 : small_number(args, 32767);
        if (n < 0) {
            why = "CHAR needs a length from 1 to 32767";
            return false;
        }
        t.kind = form_kind::character;
        t.length = n;
        return true;
    }
    if (base == "DECIMAL" || base == "DEC") {
        int p = 16, sc = 0;
        if (open != std::string::npos) {
            size_t comma = args.find(',');
            // Without a comma the whole of args is the precision and the scale stays 0.
            p = small_number(args.substr(0, comma), 32);
            if (comma != std::string::npos) {
                std::string st = trim(args.substr(comma + 1));
                // small_number starts at 1, so a scale of 0 has to be matched as text.
                sc = st == "0" ? 0 : small_number(st, 32);
            }
            if (p < 0 || sc < 0 || sc > p) {
                why = "DECIMAL needs a precision from 1 to 32 and a scale from 0 to the precision";
                return false;
            }
        }
        t.kind = form_kind::decimal;
        t.precision = p;
        t.scale = sc;
        return true;
    }
    why = "unknown column type " + s;
    return false;
}

}  // namespace

const form_field* form_file::find(std::string_view name) const {
    int i = index_of(name);
    // The pointer leads into the fields vector, so it is good only while that vector is unchanged.
    return i < 0 ? nullptr : &fields[size_t(i)];
}

int form_file::index_of(std::string_view name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (scr_same_name(fields[i].name, name)) return int(i);
    return -1;
}

// The loop collects positions in out.fields and names and types in defs, since [fields] may stand
// before or after [screen]; the two are joined by tag after the last line. The caller sets
// out.path first, because messages use it. After a failure out may be partly filled.
int form_parse(std::string_view text, form_file& out, std::string& error) {
    out.layout.clear();
    out.fields.clear();
    out.rows = out.cols = out.help = 0;
    enum { none, form, screen, fields, after_screen } section = none;
    bool saw_screen = false, screen_closed = false;
    // 0 means not given; small_number never returns 0, so the two cannot be confused.
    int want_rows = 0, want_cols = 0;
    // The key is the tag in upper case, so lookups and the duplicate test ignore case.
    std::map<std::string, std::pair<std::string, form_type>> defs;  // tag -> name, type
    int line_no = 0;
    auto fail = [&](const std::string& why) {
        error = "form " + out.path +
                (line_no ? " line " + std::to_string(line_no) : std::string()) + ": " + why;
        return scr_err_form_bad;
    };
    for (std::string& line : scr_text_lines(text)) {
        ++line_no;
        // This comes before the tests for blank lines, comments and headers, because inside the
        // layout an empty line or one starting with '#' is content.
        if (section == screen) {
            if (trim(line) == "[end]") {
                section = after_screen;
                screen_closed = true;
                continue;
            }
            // A layout line: find the fields, blank their tags, keep the brackets.
            for (size_t i = 0; i < line.size(); ++i) {
                unsigned char c = static_cast<unsigned char>(line[i]);
                if (c == '\t') return fail("a tab in the screen layout (use blanks)");
                if (c == ']') return fail("a ']' without its '['");
                if (c != '[') continue;
                size_t close = line.find(']', i + 1);
                if (close == std::string::npos) return fail("a field without its closing ']'");
                std::string tag = trim(std::string_view(line).substr(i + 1, close - i - 1));
                if (!is_name(tag)) return fail("a field needs a tag of letters, digits and '_'");
                // trim hides blanks before the tag, so "[ f5]" also yields f5; comparing at i + 1
                // detects the shift.
                if (std::string_view(line).substr(i + 1, tag.size()) != tag)
                    return fail("the tag " + tag + " must stand right after its '['");
                for (const form_field& f : out.fields)
                    if (scr_same_name(f.tag, tag)) return fail("the tag " + tag + " is used twice");
                form_field f;
                f.tag = tag;
                f.line = int(out.layout.size()) + 1;
                // i counts from 0, so the bracket is in column i + 1 and the value starts one
                // further. A '[' at index 17 with its ']' at index 29 gives column 19 and width
                // 11.
                f.col = int(i) + 2;
                f.width = int(close - i - 1);
                out.fields.push_back(f);
                // Overwriting in place keeps the line's length, so the columns of later fields
                // stay right.
                for (size_t k = i + 1; k < close; ++k) line[k] = ' ';
                // Skips to the closing bracket, which the loop's increment then passes; otherwise
                // it would be reported as unmatched.
                i = close;
            }
            out.layout.push_back(line);
            continue;
        }
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (t == "[form]") {
            section = form;
            continue;
        }
        if (t == "[screen]") {
            if (saw_screen) return fail("a second [screen] section");
            saw_screen = true;
            section = screen;
            continue;
        }
        if (t == "[fields]") {
            section = fields;
            continue;
        }
        if (t == "[end]") return fail("[end] outside the screen section");
        size_t eq = t.find('=');
        if (section == form) {
            if (eq == std::string::npos) return fail("expected key = value");
            std::string key = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
            if (key == "rows") {
                if ((want_rows = small_number(value, 25)) < 0) return fail("rows must be 1 to 25");
            } else if (key == "columns") {
                if ((want_cols = small_number(value, 80)) < 0)
                    return fail("columns must be 1 to 80");
            } else if (key == "help") {
                if ((out.help = small_number(value, 32767)) < 0)
                    return fail("help must be a message number");
            } else {
                return fail("unknown key " + key);
            }
            continue;
        }
        if (section == fields) {
            if (eq == std::string::npos) return fail("expected tag = field TYPE");
            std::string tag = trim(t.substr(0, eq)), rest = trim(t.substr(eq + 1));
            // Only the first blank splits, so the type may contain blanks itself, as in DECIMAL(8,
            // 2).
            size_t sp = rest.find_first_of(" \t");
            if (!is_name(tag) || sp == std::string::npos) return fail("expected tag = field TYPE");
            std::string name = rest.substr(0, sp);
            if (!is_name(name)) return fail("the field name " + name + " is not a name");
            form_type type;
            std::string why;
            if (!parse_type(rest.substr(sp + 1), type, why)) return fail(why);
            std::string key = upper(tag);
            if (defs.count(key)) return fail("the tag " + tag + " is defined twice");
            // defs is ordered by tag, so finding a repeated name takes a scan.
            for (const auto& d : defs)
                if (scr_same_name(d.second.first, name))
                    return fail("the field name " + name + " is used twice");
            defs[key] = {name, type};
            continue;
        }
        // Reached before the first header, and after [end] until another header follows.
        return fail("text outside a section");
    }
    // The remaining checks concern the whole form, so fail must leave out the line number.
    line_no = 0;
    if (!saw_screen) return fail("no [screen] section");
    if (!screen_closed) return fail("the [screen] section has no [end]");
    for (form_field& f : out.fields) {
        auto d = defs.find(upper(f.tag));
        if (d == defs.end()) return fail("the tag " + f.tag + " has no line in [fields]");
        f.name = d->second.first;
        f.type = d->second.second;
        // Erasing each matched entry leaves in defs just the tags that the layout lacks, which the
        // next check reports. The name and type are copied first, as d is invalid afterwards.
        defs.erase(d);
    }
    if (!defs.empty())
        return fail("the tag " + defs.begin()->first + " of [fields] is not in the layout");
    int widest = 0;
    for (const std::string& l : out.layout) widest = std::max(widest, int(l.size()));
    if (out.layout.empty()) return fail("the screen layout is empty");
    // Given sizes win over measured ones: three layout lines with rows = 21 make a window of 21
    // rows, while rows = 2 is refused below.
    out.rows = want_rows ? want_rows : int(out.layout.size());
    out.cols = want_cols ? want_cols : widest;
    if (out.rows < int(out.layout.size()) || out.cols < widest)
        return fail("the layout is larger than rows x columns");
    // Sizes measured from the layout have not passed the limits of small_number; 26 lines without
    // a rows key are stopped here.
    if (out.rows > 25 || out.cols > 80) return fail("the layout is larger than the screen");
    return 0;
}

// *out is set only when 0 is returned. The form stays owned by the cache, so callers must not
// delete it.
int form_load(const char* dos_path, const form_file** out, std::string& error) {
    std::string path = dos_path ? dos_path : "";
    // Paths that differ only in case share one cache entry.
    std::string key = upper(path);
    auto hit = form_cache.forms.find(key);
    if (hit != form_cache.forms.end()) {
        *out = hit->second.get();
        return 0;
    }
    std::string text;
    int read = scr_read_text_file(path, text);
    // Only a file that could not be opened is tried again with the extension; an empty path is not
    // turned into ".FRM".
    if (read == 1 && !path.empty()) read = scr_read_text_file(path + ".FRM", text);
    if (read != 0) {
        error = "the form file " + path + (read == 1 ? " cannot be opened" : " cannot be read");
        return scr_err_form_open;
    }
    auto form = std::make_unique<form_file>();
    form->path = path;
    int rc = form_parse(text, *form, error);
    // A form that fails to parse is not cached, so the next call reads the file again.
    if (rc != 0) return rc;
    *out = form.get();
    // The move leaves the form at its address, so the pointer just stored in *out remains good,
    // while the local form becomes null.
    form_cache.forms[key] = std::move(form);
    return 0;
}

// Pointers obtained from form_load dangle after this and must be fetched again.
void form_forget_all() { form_cache.forms.clear(); }
