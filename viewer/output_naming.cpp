#include "viewer/output_naming.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

OutputNamingState output_naming;

void ResetOutputNaming() {
    if (output_naming.new_search == 0) dos_findclose(&output_naming.find);
    output_naming = OutputNamingState{};
}

int16_t FindNextName(const char* pattern, char* name, size_t size) {
    int rc;
    if (output_naming.new_search) {
        output_naming.new_search = 0;
        rc = dos_findfirst(pattern, &output_naming.find, dos_a_normal);
    } else {
        rc = dos_findnext(&output_naming.find);
    }
    if (rc != 0) {
        output_naming.new_search = 1;
        return 0;
    }
    if (size > 0) {
        const size_t n = strnlen(output_naming.find.name, size - 1);
        std::memcpy(name, output_naming.find.name, n);
        name[n] = '\0';
    }
    return 1;
}

std::string SpoolUserId() {
    const char* env = std::getenv("USERID");
    std::string id = env ? env : "";
    for (char& c : id) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) c = '_';
    }
    return id;
}

namespace {

// The number a found name carries after its first skip characters, or -1 when that part is
// not all digits (another user's name, or a file of another kind that matched the pattern).
long long NameNumber(const char* name, size_t skip) {
    const char* dot = std::strchr(name, '.');
    size_t base = dot ? size_t(dot - name) : std::strlen(name);
    if (base <= skip) return -1;
    long long n = 0;
    for (size_t i = skip; i < base; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// The spool names of one user's form in one folder.
struct SpoolForm {
    std::string folder;  // "dir\\", or "" for an empty dir
    std::string prefix;  // "" for the numeric form
    long long limit;     // the highest number an 8.3 name of the form can carry

    std::string Pattern() const {
        return folder + (prefix.empty() ? "????????.TXT" : prefix + "????.TXT");
    }
    std::string Name(long long number) const {
        char name[32];
        if (!prefix.empty())
            std::snprintf(name, sizeof name, "%s%04lld.TXT", prefix.c_str(), number);
        else
            std::snprintf(name, sizeof name, "%08lld.TXT", number);
        return folder + name;
    }
    // The highest number in use; names of the form whose number part is not all digits
    // carry none, so they can never lead back to a number already taken.
    long long Highest() const {
        long long highest = 0;
        char found[13];
        const std::string pattern = Pattern();
        while (FindNextName(pattern.c_str(), found, sizeof found)) {
            long long n = NameNumber(found, prefix.size());
            if (n > highest) highest = n;
        }
        return highest;
    }
};

SpoolForm UserSpoolForm(const std::string& dir) {
    const std::string id = SpoolUserId();
    const bool prefixed = id.size() >= 3;
    return SpoolForm{dir.empty() ? "" : dir + "\\", prefixed ? (id + "___").substr(0, 4) : "",
                     prefixed ? 9999 : 99999999};
}

}  // namespace

FILE* OpenUserOutputFile(std::string& dir) {
    const std::string folder_dir = dir.empty() ? "." : dir;
    const SpoolForm form = UserSpoolForm(dir);
    const long long first = form.Highest() + 1;
    if (first > form.limit) {
        // A longer number would no longer make an 8.3 name of this form. The numbers are
        // used up then, and the path names the form's last name, which is there, never a
        // name that was not tried.
        dir = form.Name(form.limit);
        output_naming.spool_path = dir;
        errno = EEXIST;
        return nullptr;
    }
    dir = form.Name(first);
    output_naming.spool_path = dir;
    // The number is taken when the file is closed whole: the highest then in use plus one,
    // and past any name found taken meanwhile (also one the search cannot see).
    long long tried = 0;
    auto namer = [form, tried](int, std::string& path) mutable {
        long long number = std::max(form.Highest() + 1, tried + 1);
        if (number > form.limit) {
            output_naming.spool_path = form.Name(form.limit);
            return false;
        }
        tried = number;
        path = form.Name(number);
        output_naming.spool_path = path;
        return true;
    };
    return dos_fopen_pending(folder_dir.c_str(), "w", namer);
}
