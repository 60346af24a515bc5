// DOS paths on host directories: drive letters, backslashes (forward slashes too), the
// current drive and each drive's current directory, and names matched without regard to
// case, component by component, as a DOS file system would. A path can never leave its
// drive's host directory: ".." stops at the root, and the resolver only ever appends
// names found in (or created in) the directory above them.
#include "dos/dos_state.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

std::string dos_normalise_component(const std::string& c) {
    if (c == "." || c == "..") return c;
    size_t dot = c.find('.');
    std::string name = c.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : c.substr(dot + 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return ext.empty() ? name : name + "." + ext;
}

namespace {

bool bad_name_char(unsigned char c) {
    return c < 32 || c == '"' || c == '<' || c == '>' || c == '|' || c == ':';
}

// The first count components as a DOS path below the root ("QZ\FRM").
std::string joined(const std::vector<std::string>& parts, size_t count) {
    std::string s;
    for (size_t k = 0; k < count; ++k) s += (k ? "\\" : "") + parts[k];
    return s;
}

std::vector<std::string> split_backslash(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == '\\') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

bool dos_parse_path(const char* dos_path, dos_parsed_path& out) {
    out = dos_parsed_path{};
    if (!dos_path || !*dos_path) {
        dos_set_error("empty file name");
        errno = ENOENT;
        return false;
    }
    std::string s(dos_path);
    std::replace(s.begin(), s.end(), '/', '\\');
    int drive = dos_st.current;
    if (s.size() >= 2 && s[1] == ':' && isalpha((unsigned char)s[0])) {
        drive = toupper((unsigned char)s[0]) - 'A';
        s = s.substr(2);
    }
    if (!dos_st.drives[drive].present) {
        dos_set_error(std::string("drive ") + char('A' + drive) + ": does not exist");
        errno = ENODEV;
        return false;
    }
    out.drive = drive;
    std::vector<std::string> parts;
    if (s.empty() || s[0] != '\\') parts = split_backslash(dos_st.drives[drive].cwd);
    for (const std::string& raw : split_backslash(s)) {
        for (unsigned char c : raw) {
            if (bad_name_char(c)) {
                dos_set_error(std::string("\"") + dos_path +
                              "\": a DOS name cannot hold this character");
                errno = EINVAL;
                return false;
            }
        }
        std::string comp = dos_normalise_component(raw);
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            if (parts.empty()) {
                dos_set_error(std::string("\"") + dos_path + "\": \"..\" above the root of drive " +
                              char('A' + drive) + ": is refused");
                errno = EACCES;
                return false;
            }
            parts.pop_back();
            continue;
        }
        if (comp.find_first_not_of('.') == std::string::npos) {
            dos_set_error(std::string("\"") + dos_path + "\": \"" + raw + "\" is not a DOS name");
            errno = EINVAL;
            return false;
        }
        parts.push_back(comp);
    }
    out.parts = std::move(parts);
    return true;
}

std::string dos_match_entry(const std::string& host_dir, const std::string& name, bool* is_dir) {
    // One look at the exact spelling tells both that the entry is there and what it is; a
    // link that leads nowhere is an entry too, though no directory.
    struct stat st;
    const std::string exact = host_dir + "/" + name;
    if (stat(exact.c_str(), &st) == 0) {
        if (is_dir) *is_dir = S_ISDIR(st.st_mode);
        return name;
    }
    if (lstat(exact.c_str(), &st) == 0) {
        if (is_dir) *is_dir = false;
        return name;
    }
    DIR* d = opendir(host_dir.c_str());
    if (!d) return "";
    std::string want = dos_upper(name), best;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        // Two host names that differ only in case are one DOS name; the first in byte
        // order wins, so the choice does not depend on the directory's order.
        if (dos_upper(n) == want && (best.empty() || n < best)) best = n;
    }
    closedir(d);
    if (is_dir && !best.empty()) *is_dir = dos_host_is_dir(host_dir + "/" + best);
    return best;
}

std::string dos_resolve(const dos_parsed_path& p, bool last_may_be_new, bool* is_dir) {
    const dos_drive& drive = dos_st.drives[p.drive];
    // A name found below the drive's root shows the root to be there as a folder, so the
    // drive is ready; only when the first name is not found at once is the drive looked at
    // on its own (and its critical error raised when it is not ready).
    bool ready = false;
    struct stat first;
    if (drive.present && !drive.notready && !p.parts.empty() &&
        p.parts[0].find_first_of("*?") == std::string::npos) {
        ready = stat((drive.host_root + "/" + p.parts[0]).c_str(), &first) == 0;
    }
    if (!ready && !dos_drive_ready(p.drive)) return "";
    std::string host = drive.host_root;
    bool dir = true;  // the root, which is a folder on a ready drive
    for (size_t i = 0; i < p.parts.size(); ++i) {
        const std::string& part = p.parts[i];
        bool last = i + 1 == p.parts.size();
        if (part.find_first_of("*?") != std::string::npos) {
            dos_set_error("\"" + part + "\": wildcards are not allowed here");
            errno = ENOENT;
            return "";
        }
        std::string m;
        if (i == 0 && ready) {
            m = part;
            dir = S_ISDIR(first.st_mode);
        } else {
            m = dos_match_entry(host, part, &dir);
        }
        if (m.empty()) {
            if (last && last_may_be_new) {
                // A new name is made as DOS makes it, in upper case: so two programs that
                // create one DOS name in two spellings meet at one host file.
                if (is_dir) *is_dir = false;
                return host + "/" + dos_upper(part);
            }
            dos_set_error(std::string(last ? "file" : "path") +
                          " not found: " + char('A' + p.drive) + ":\\" + joined(p.parts, i + 1));
            errno = ENOENT;
            return "";
        }
        host += "/" + m;
        if (!last && !dir) {
            dos_set_error("path not found: " + part + " is not a directory");
            errno = ENOTDIR;
            return "";
        }
    }
    if (is_dir) *is_dir = dir;
    return host;
}

// Resolves a DOS path for the public calls. When a name fails to resolve but is a host
// absolute path that exists, the caller most likely passed a host path where a DOS name
// belongs: say so plainly instead of "file not found".
std::string dos_resolve_text(const char* dos_path, bool last_may_be_new, dos_parsed_path* parsed,
                             bool* is_dir) {
    dos_parsed_path p;
    if (!dos_parse_path(dos_path, p)) return "";
    std::string host = dos_resolve(p, last_may_be_new, is_dir);
    if (host.empty() && (errno == ENOENT || errno == ENOTDIR) && dos_path[0] == '/') {
        struct stat st;
        if (stat(dos_path, &st) == 0) {
            dos_set_error(
                std::string("\"") + dos_path +
                "\" is a host path; only DOS names on the drive table's drives are allowed");
            errno = EACCES;
        }
    }
    if (parsed) *parsed = p;
    return host;
}

bool dos_host_is_dir(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string dos_host_path(const char* dos_path) {
    dos_call call;
    return dos_resolve_text(dos_path, true, nullptr);
}

int dos_getdrive() { return dos_st.current; }

int dos_setdrive(int drive) {
    if (drive >= 0 && drive < 26 && dos_st.drives[drive].present) dos_st.current = drive;
    int n = 0;
    for (const dos_drive& d : dos_st.drives) n += d.present;
    return n;
}

int dos_getcwd(int drive, std::string& dir) {
    int d = drive == 0 ? dos_st.current : drive - 1;
    if (d < 0 || d > 25 || !dos_st.drives[d].present) {
        dos_set_error("getcwd: no such drive");
        return ENODEV;
    }
    dir = dos_st.drives[d].cwd;
    return 0;
}

int dos_chdir(const char* path) {
    dos_call call;
    dos_parsed_path p;
    std::string host = dos_resolve_text(path, false, &p);
    if (host.empty()) return -1;
    if (!dos_host_is_dir(host)) {
        dos_set_error(std::string("\"") + path + "\" is not a directory");
        errno = ENOTDIR;
        return -1;
    }
    dos_st.drives[p.drive].cwd = dos_upper(joined(p.parts, p.parts.size()));
    return 0;
}

std::string dos_device_name(const char* dos_path) {
    if (!dos_path) return "";
    std::string s(dos_path);
    size_t cut = s.find_last_of("\\/");
    if (cut != std::string::npos)
        s = s.substr(cut + 1);
    else if (s.size() >= 2 && s[1] == ':')
        s = s.substr(2);
    if (!s.empty() && s.back() == ':') s.pop_back();
    s = dos_upper(dos_normalise_component(s));
    s = s.substr(0, s.find('.'));
    return s == "NUL" || s == "CON" || dos_is_mapped_device(s) ? s : "";
}
