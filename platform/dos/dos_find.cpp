// find first / find next (INT 21h 4Eh/4Fh) over host directories, with DOS wildcard rules
// on 8.3 names, and the volume label of a drive from the drive table.
//
// Host files whose names are not valid 8.3 names do not exist for DOS and are skipped;
// the others are reported in upper case. Matches are collected at find first and handed
// out in name order, so a listing does not depend on the host directory's order.
#include "dos/dos_state.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>

namespace {

// Blanks and bytes above 127 are refused, so a host file such as "MY DOC.TXT" stays invisible to a
// search.
bool name_char_ok(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// The 11-character directory-entry form of a name or pattern: name part padded to 8,
// extension to 3, upper case; in a pattern "*" fills the rest of its part with "?".
void to_fcb(const std::string& s, char out[11]) {
    memset(out, ' ', 11);
    size_t dot = s.find('.');
    std::string parts[2] = {s.substr(0, dot), dot == std::string::npos ? "" : s.substr(dot + 1)};
    int width[2] = {8, 3}, base[2] = {0, 8};
    for (int p = 0; p < 2; ++p) {
        // A part longer than its field is cut, so callers that need exact names check the lengths
        // first.
        for (int i = 0; i < width[p] && i < int(parts[p].size()); ++i) {
            char c = parts[p][i];
            if (c == '*') {
                for (int k = i; k < width[p]; ++k) out[base[p] + k] = '?';
                break;
            }
            out[base[p] + i] = char(toupper((unsigned char)c));
        }
    }
}

// "?" also matches the padding blanks, so "A?.TXT" finds A.TXT.
bool fcb_match(const char pat[11], const char name[11]) {
    for (int i = 0; i < 11; ++i)
        if (pat[i] != '?' && pat[i] != name[i]) return false;
    return true;
}

void pack_time(time_t t, dos_ffblk* f) {
    struct tm tmv;
    localtime_r(&t, &tmv);
    // The year field counts from 1980 and cannot go below zero, so earlier times become 1 January
    // 1980, midnight.
    if (tmv.tm_year < 80) {
        f->date = (0 << 9) | (1 << 5) | 1;
        f->time = 0;
        return;
    }
    // 2 March 1995 packs as 15, 3 and 2, giving 0x1E62; 13:45:30 packs as 13, 45 and 15, giving
    // 0x6DAF, as seconds are kept in steps of two.
    f->date = uint16_t(((tmv.tm_year - 80) << 9) | ((tmv.tm_mon + 1) << 5) | tmv.tm_mday);
    f->time = uint16_t((tmv.tm_hour << 11) | (tmv.tm_min << 5) | (tmv.tm_sec / 2));
}

void set_name(dos_ffblk* f, const std::string& n) {
    size_t k = std::min(n.size(), sizeof f->name - 1);
    memcpy(f->name, n.data(), k);
    f->name[k] = '\0';
}

// Setting the handle to -1 makes a second drop harmless and a later find next report the end.
void drop_search(dos_ffblk* f) {
    if (f->handle > 0) dos_st.searches.erase(f->handle);
    f->handle = -1;
}

}  // namespace

bool dos_valid_83(const std::string& name) {
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    // A trailing dot is refused. A second dot falls into the extension, where the character test
    // below rejects it.
    if (dot != std::string::npos && ext.empty()) return false;
    for (unsigned char c : base + ext)
        if (!name_char_ok(c)) return false;
    return true;
}

// Checks the shape of the name but not its characters. The length tests matter because to_fcb cuts
// long parts: "LONGNAME1" would otherwise match the pattern "LONGNAME".
bool dos_wild_match(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    std::string n(name);
    size_t dot = n.find('.');
    if (dot == std::string::npos) {
        if (n.empty() || n.size() > 8) return false;
    } else if (dot == 0 || dot > 8 || n.size() - dot - 1 > 3 ||
               n.find('.', dot + 1) != std::string::npos) {
        return false;
    }
    char p[11], m[11];
    to_fcb(pattern, p);
    to_fcb(n, m);
    return fcb_match(p, m);
}

// Returns 0 or a DOS error code: 2 for no match or an unusable pattern, 3 for a bad path, 21 for a
// drive that is not ready.
int dos_findfirst(const char* pattern, dos_ffblk* f, int attrib) {
    dos_call call;
    if (!f) return 2;
    // The block may still own an earlier search. Dropping it first frees those entries and leaves
    // the handle at -1 on each failing return below.
    drop_search(f);
    if (!pattern || !*pattern) {
        dos_set_error("find first: empty pattern");
        return 2;
    }
    std::string pat(pattern);
    std::string prefix;
    if (pat.size() >= 2 && pat[1] == ':') {
        prefix = pat.substr(0, 2);
        pat = pat.substr(2);
    }
    size_t cut = pat.find_last_of("\\/");
    // The separator stays on the folder part, so "\*.*" searches the root and not the current
    // directory.
    std::string dir = cut == std::string::npos ? "" : pat.substr(0, cut + 1);
    std::string mask = cut == std::string::npos ? pat : pat.substr(cut + 1);
    if (mask.empty()) {
        dos_set_error(std::string("find first: \"") + pattern + "\" names no file");
        return 2;
    }
    dos_parsed_path where;
    // Only the folder is parsed, because the resolver refuses wildcards. "C:*.TXT" becomes "C:.",
    // the current directory of that drive.
    if (!dos_parse_path((prefix + (dir.empty() ? "." : dir)).c_str(), where)) return 3;
    char pat_fcb[11];
    to_fcb(mask, pat_fcb);

    // With the label bit set only the label is looked for, whatever other bits are given.
    if (attrib & dos_a_label) {
        struct stat root;
        if (!dos_drive_ready(where.drive, &root)) return 21;
        const dos_drive& d = dos_st.drives[where.drive];
        if (d.label.empty()) return 2;
        // DOS keeps the label as 11 characters and reports it as a file name: the first
        // eight, a dot and the rest when there is a rest.
        std::string padded = d.label;
        padded.resize(11, ' ');
        std::string base = padded.substr(0, 8), ext = padded.substr(8);
        while (!base.empty() && base.back() == ' ') base.pop_back();
        while (!ext.empty() && ext.back() == ' ') ext.pop_back();
        // The first eight characters keep their blanks before the dot: "ARCHIVE 01" is shown as
        // "ARCHIVE .01", while "MYDISK" stays as it is.
        std::string shown = ext.empty() ? d.label : padded.substr(0, 8) + "." + ext;
        char name_fcb[11];
        // The padded label is compared directly, as to_fcb would cut a label without a dot at
        // eight characters.
        memcpy(name_fcb, padded.data(), 11);
        if (!fcb_match(pat_fcb, name_fcb)) return 2;
        *f = dos_ffblk{};
        set_name(f, shown);
        f->attrib = dos_a_label;
        pack_time(root.st_mtime, f);
        f->size = 0;
        // A drive has one label, so no search is stored and find next ends at once.
        f->handle = -1;
        return 0;
    }

    std::string host = dos_resolve(where, false);
    // EIO is what the drive check leaves for a drive that is not ready.
    if (host.empty()) return errno == EIO ? 21 : 3;
    DIR* dp = opendir(host.c_str());
    if (!dp) {
        dos_set_error(std::string("find first: cannot read the directory of \"") + pattern + "\"");
        return 3;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(dp)) names.emplace_back(e->d_name);
    closedir(dp);
    // Of two host names that differ only in case, the first in byte order is met first and wins,
    // which keeps the choice independent of the directory's order.
    std::sort(names.begin(), names.end());

    dos_search search;
    std::set<std::string> seen;
    for (const std::string& hn : names) {
        if (!dos_valid_83(hn)) continue;
        std::string up = dos_upper(hn);
        if (seen.count(up)) continue;
        char name_fcb[11];
        to_fcb(up, name_fcb);
        if (!fcb_match(pat_fcb, name_fcb)) continue;
        struct stat st;
        if (stat((host + "/" + hn).c_str(), &st) != 0) continue;
        dos_ffblk e{};
        if (S_ISDIR(st.st_mode)) {
            // Folders are listed only on request, regular files regardless of the attribute bits.
            if (!(attrib & dos_a_subdir)) continue;
            e.attrib = dos_a_subdir;
        } else if (S_ISREG(st.st_mode)) {
            e.attrib = dos_a_arch;
        } else {
            continue;
        }
        if (!(st.st_mode & S_IWUSR)) e.attrib |= dos_a_rdonly;
        // Marked only after the filters, so a skipped entry does not hide another spelling of its
        // name.
        seen.insert(up);
        set_name(&e, up);
        pack_time(st.st_mtime, &e);
        // The size field has 32 bits; larger files report its maximum.
        e.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(st.st_size);
        search.entries.push_back(e);
    }
    // Upper-casing can change the order: "B.TXT" sorts before "a.txt" on the host, but A.TXT must
    // come first here.
    std::sort(search.entries.begin(), search.entries.end(),
              [](const dos_ffblk& a, const dos_ffblk& b) { return strcmp(a.name, b.name) < 0; });
    if (search.entries.empty()) return 2;
    *f = search.entries[0];
    // Entry 0 has just been handed out. The rest is a snapshot, so files created or removed later
    // do not disturb the listing.
    search.next = 1;
    f->handle = dos_st.next_search++;
    dos_st.searches[f->handle] = std::move(search);
    return 0;
}

int dos_findnext(dos_ffblk* f) {
    if (!f) return 18;
    auto it = dos_st.searches.find(f->handle);
    if (it == dos_st.searches.end()) {
        f->handle = -1;
        return 18;
    }
    dos_search& s = it->second;
    if (s.next >= s.entries.size()) {
        // Reaching the end frees the search, so an explicit close is needed only when a caller
        // stops early.
        drop_search(f);
        return 18;
    }
    // Stored entries do not carry the search handle, so it is saved across the copy; without it
    // the next call would lose the search.
    int h = f->handle;
    *f = s.entries[s.next++];
    f->handle = h;
    return 0;
}

void dos_findclose(dos_ffblk* f) {
    if (f) drop_search(f);
}
