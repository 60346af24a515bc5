// The drive table: which DOS drives exist, which host directory each one is, its volume
// label, a fixed free-space figure, a not-ready mark, and where the printer and serial
// devices go. Read once at program start by dos_init().
//
// Format, one entry a line; "#" starts a comment outside quotes; tokens are separated by
// blanks and a token may be written in double quotes to hold blanks ("\"" and "\\" inside):
//   C: <host dir> [label=<label>] [free=<bytes>] [notready]
//   LPT1 <host file or device>      LPT1 |<program and its arguments>
//   current=<letter>
// A relative host directory or file is taken from the folder that holds the table, so an
// archive tree with its table can be moved as a whole.
#include "dos/dos_state.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

dos_state dos_st;

void dos_set_error(const std::string& msg) { dos_st.last_error = msg; }

void dos_set_host_error(const std::string& what) {
    int e = errno;
    dos_set_error(what + ": " + strerror(e));
    errno = e;
}

const char* dos_last_error() { return dos_st.last_error.c_str(); }

std::string dos_upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

bool dos_is_mapped_device(const std::string& upper_name) {
    static const char* const names[] = {"LPT1", "LPT2", "LPT3", "PRN", "COM1",
                                        "COM2", "COM3", "COM4", "AUX"};
    for (const char* d : names)
        if (upper_name == d) return true;
    return false;
}

namespace {

// Splits a line into tokens. Quotes group blanks; "#" outside quotes ends the line.
// Returns false with a reason for an unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string tok;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    if (line[i] == '\\' && i + 1 < line.size() &&
                        (line[i + 1] == '"' || line[i + 1] == '\\')) {
                        tok += line[i + 1];
                        i += 2;
                    } else if (line[i] == '"') {
                        ++i;
                        closed = true;
                        break;
                    } else {
                        tok += line[i++];
                    }
                }
                if (!closed) {
                    why = "unterminated quote";
                    return false;
                }
            } else if (line[i] == '#') {
                break;
            } else {
                tok += line[i++];
            }
        }
        out.push_back(tok);
    }
    return true;
}

std::string absolute_from(const std::string& base_dir, const std::string& p) {
    if (!p.empty() && p[0] == '/') return p;
    if (base_dir.empty() || base_dir == ".") return p;
    return base_dir + "/" + p;
}

// Makes an absolute host path without "." components, so that the prefix test of the
// path resolver holds.
std::string canonical_dir(const std::string& p) {
    char* r = realpath(p.c_str(), nullptr);
    if (r) {
        std::string s(r);
        free(r);
        return s;
    }
    // A missing directory (a drive without its disk) keeps the path as written.
    if (!p.empty() && p[0] == '/') return p;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return p;
    return std::string(cwd) + "/" + p;
}

// The label as DOS stores it: up to 11 characters, upper case. A label written in its 8.3
// form ("ARCH0001.VOL") is taken back to the 11 characters it stands for.
bool parse_label(const std::string& v, std::string& label, std::string& why) {
    std::string s = dos_upper(v);
    size_t dot = s.find('.');
    if (dot != std::string::npos) {
        std::string name = s.substr(0, dot), ext = s.substr(dot + 1);
        if (name.empty() || name.size() > 8 || ext.size() > 3 ||
            ext.find('.') != std::string::npos) {
            why = "label \"" + v + "\" is not a label of 11 characters or its 8.3 form";
            return false;
        }
        name.resize(8, ' ');
        s = name + ext;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.empty() || s.size() > 11) {
        why = "label \"" + v + "\" must have 1 to 11 characters";
        return false;
    }
    for (unsigned char c : s) {
        if (c < 32 || strchr("*?/\\|,;:+=<>[]\"", c)) {
            why = "label \"" + v + "\" holds a character DOS does not allow in labels";
            return false;
        }
    }
    label = s;
    return true;
}

bool parse_bytes(const std::string& v, uint64_t& out) {
    if (v.empty() || v.size() > 19) return false;
    uint64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + uint64_t(c - '0');
    }
    out = n;
    return true;
}

// A program started inside the current drive's folder starts in that DOS directory, as
// it would have been started from that directory under DOS.
void start_in_host_cwd() {
    dos_drive& d = dos_st.drives[dos_st.current];
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return;
    std::string here = buf, rootdir = d.host_root;
    if (here.size() <= rootdir.size() || here.compare(0, rootdir.size(), rootdir) != 0 ||
        here[rootdir.size()] != '/')
        return;
    std::string rel = here.substr(rootdir.size() + 1), cwd;
    size_t start = 0;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        std::string part =
            rel.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dos_valid_83(part)) return;  // no DOS name for where we are: stay at the root
        cwd += (cwd.empty() ? "" : "\\") + dos_upper(part);
        start = end == std::string::npos ? rel.size() + 1 : end + 1;
    }
    d.cwd = cwd;
}

void set_default_table() {
    dos_harderr_fn keep = dos_st.harderr;
    dos_st = dos_state{};
    dos_st.harderr = keep;
    char cwd[4096];
    dos_drive& c = dos_st.drives[2];
    c.present = true;
    c.host_root = getcwd(cwd, sizeof cwd) ? cwd : ".";
    c.origin = "the default drive table";
}

}  // namespace

int dos_init(const char* table_path) {
    std::string path;
    if (table_path && *table_path) {
        path = table_path;
    } else if (const char* env = getenv("QZ_DRIVES"); env && *env) {
        path = env;
    } else {
        struct stat st;
        if (stat("qz-drives.conf", &st) == 0) path = "qz-drives.conf";
    }
    set_default_table();
    if (path.empty()) return 0;

    // A folder opens as a stream that reads nothing: it would pass for an empty table.
    if (dos_host_is_dir(path)) {
        dos_set_error("drive table " + path + ": " + strerror(EISDIR));
        return -1;
    }
    std::ifstream in(path);
    if (!in) {
        dos_set_host_error("drive table " + path);
        return -1;
    }
    dos_state st{};
    st.table_file = path;
    std::string base = ".";
    if (size_t slash = path.rfind('/'); slash != std::string::npos)
        base = slash == 0 ? "/" : path.substr(0, slash);
    base = canonical_dir(base);

    auto fail = [&](int line_no, const std::string& why) {
        dos_set_error(path + " line " + std::to_string(line_no) + ": " + why);
        return -1;
    };

    bool any_drive = false;
    bool current_given = false;
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        std::vector<std::string> tok;
        std::string why;
        if (!tokenize(line, tok, why)) return fail(line_no, why);
        if (tok.empty()) continue;
        const std::string origin = path + " line " + std::to_string(line_no);
        std::string head = dos_upper(tok[0]);

        if (head.rfind("CURRENT=", 0) == 0) {
            std::string v = head.substr(8);
            if (v.size() == 2 && v[1] == ':') v.pop_back();
            if (v.size() != 1 || v[0] < 'A' || v[0] > 'Z' || tok.size() != 1)
                return fail(line_no, "\"" + tok[0] + "\": current= takes one drive letter");
            st.current = v[0] - 'A';
            current_given = true;
            continue;
        }

        if (head.size() == 2 && head[1] == ':' && head[0] >= 'A' && head[0] <= 'Z') {
            dos_drive& d = st.drives[head[0] - 'A'];
            if (d.present) return fail(line_no, "drive " + head + " is already defined");
            if (tok.size() < 2) return fail(line_no, "drive " + head + " needs a host directory");
            d.present = true;
            d.origin = origin;
            d.host_root = canonical_dir(absolute_from(base, tok[1]));
            for (size_t i = 2; i < tok.size(); ++i) {
                const std::string& t = tok[i];
                size_t eq = t.find('=');
                bool has_value = eq != std::string::npos;
                std::string key = dos_upper(t.substr(0, eq));
                std::string val = has_value ? t.substr(eq + 1) : "";
                if (key == "LABEL" && has_value) {
                    if (!parse_label(val, d.label, why)) return fail(line_no, why);
                } else if (key == "FREE" && has_value) {
                    if (!parse_bytes(val, d.free_bytes))
                        return fail(line_no, "free=" + val + " is not a number of bytes");
                    d.has_free = true;
                } else if (key == "NOTREADY" && !has_value) {
                    d.notready = true;
                } else {
                    return fail(line_no,
                                "unknown drive setting \"" + t + "\" (label=, free= or notready)");
                }
            }
            any_drive = true;
            continue;
        }

        if (dos_is_mapped_device(head)) {
            if (st.devices.count(head))
                return fail(line_no, "device " + head + " is already mapped");
            // The target is the rest of the line: a command keeps its blanks as written.
            size_t at =
                line.find_first_not_of(" \t", line.find_first_not_of(" \t") + tok[0].size());
            std::string rest = at == std::string::npos ? "" : line.substr(at);
            while (!rest.empty() &&
                   (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t'))
                rest.pop_back();
            dos_device dev;
            dev.origin = origin;
            if (!rest.empty() && rest[0] == '|') {
                dev.pipe = true;
                dev.target = rest.substr(1);
                size_t b = dev.target.find_first_not_of(" \t");
                dev.target = b == std::string::npos ? "" : dev.target.substr(b);
                if (dev.target.empty())
                    return fail(line_no, "device " + head + ": empty command after \"|\"");
            } else {
                if (tok.size() != 2)
                    return fail(line_no,
                                "device " + head + " needs one host file or device, or |command");
                dev.target = absolute_from(base, tok[1]);
            }
            st.devices[head] = dev;
            continue;
        }

        return fail(line_no, "\"" + tok[0] +
                                 "\" is neither a drive (C:), a device (LPT1-3, PRN, "
                                 "COM1-4, AUX) nor current=<letter>");
    }
    if (!any_drive) {
        // A table of devices only still has C: as the host's current directory.
        st.drives[2] = dos_st.drives[2];
    }
    if (current_given && !st.drives[st.current].present) {
        dos_set_error(path + ": current drive " + std::string(1, char('A' + st.current)) +
                      ": is not in the table");
        return -1;
    }
    if (!current_given && !st.drives[2].present) {
        for (int i = 0; i < 26; ++i)
            if (st.drives[i].present) {
                st.current = i;
                break;
            }
    }
    // The critical-error handler is an interrupt vector, not part of the table: reading
    // the table again keeps it.
    st.harderr = dos_st.harderr;
    dos_st = std::move(st);
    start_in_host_cwd();
    return 0;
}

bool dos_drive_ready(int drive, struct stat* root) {
    if (drive < 0 || drive > 25 || !dos_st.drives[drive].present) {
        dos_set_error(std::string("drive ") + char('A' + (drive < 0 || drive > 25 ? 0 : drive)) +
                      ": does not exist");
        errno = ENODEV;
        return false;
    }
    const dos_drive& d = dos_st.drives[drive];
    int attempts = 0;
    for (;;) {
        struct stat st;
        if (!d.notready && stat(d.host_root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (root) *root = st;
            return true;
        }
        dos_set_error(
            std::string("drive ") + char('A' + drive) + ": not ready (" +
            (d.notready ? "marked notready" : "host directory " + d.host_root + " is missing") +
            ", " + d.origin + ")");
        // DOS asks the handler once for each failing call; a "retry" asks again after
        // looking at the drive once more, but never for ever.
        if (!dos_st.harderr || dos_st.raised_in_call) break;
        dos_st.raised_in_call = true;
        static char device_header[18];
        int answer = dos_st.harderr(unsigned(drive), 2u, device_header);
        if (answer != dos_hard_retry || ++attempts >= 8) break;
        dos_st.raised_in_call = false;
    }
    errno = EIO;
    return false;
}

void dos_harderr(dos_harderr_fn handler) { dos_st.harderr = handler; }
