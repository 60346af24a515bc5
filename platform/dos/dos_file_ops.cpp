// File operations by DOS name: remove, rename, mkdir, the existence test, handle-level
// I/O and unique temporary names.
#include "dos/dos_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>

// Calls that take a DOS name turn it into a host path through the resolver, make one host call on
// it and leave a message in the shared state on failure. An empty host path means the resolver has
// already set the message and errno, so callers just return. Calls on an open handle go straight
// to the host and report through errno alone.
int dos_remove(const char* dos_path) {
    dos_call call;
    std::string host = dos_resolve_text(dos_path, false, nullptr);
    if (host.empty()) return -1;
    if (unlink(host.c_str()) != 0) {
        dos_set_host_error(dos_path);
        return -1;
    }
    return 0;
}

// The old name must exist, while the last part of the new one may be missing and is then made in
// upper case: "new.txt" becomes NEW.TXT on the host.
int dos_rename(const char* from, const char* to) {
    dos_call call;
    std::string a = dos_resolve_text(from, false, nullptr);
    if (a.empty()) return -1;
    std::string b = dos_resolve_text(to, true, nullptr);
    if (b.empty()) return -1;
    if (rename(a.c_str(), b.c_str()) != 0) {
        dos_set_host_error(std::string(from) + " -> " + to);
        return -1;
    }
    return 0;
}

// Only the last component may be new; a missing parent fails in the resolver. A name already there
// in another case resolves to that entry, so mkdir fails on it.
int dos_mkdir(const char* dos_path) {
    dos_call call;
    std::string host = dos_resolve_text(dos_path, true, nullptr);
    if (host.empty()) return -1;
    if (mkdir(host.c_str(), 0777) != 0) {
        dos_set_host_error(dos_path);
        return -1;
    }
    return 0;
}

bool dos_exists(const char* dos_path) {
    dos_call call;
    if (!dos_device_name(dos_path).empty()) return true;
    std::string host = dos_resolve_text(dos_path, false, nullptr);
    struct stat st;
    // The resolver accepts a link that leads nowhere, so this stat is what makes such a name count
    // as absent.
    return !host.empty() && stat(host.c_str(), &st) == 0;
}

int dos_open(const char* dos_path, int flags) {
    dos_call call;
    int host_flags = O_CLOEXEC;
    switch (flags & 3) {
    case dos_o_rdonly: host_flags |= O_RDONLY; break;
    case dos_o_wronly: host_flags |= O_WRONLY; break;
    case dos_o_rdwr: host_flags |= O_RDWR; break;
    default:
        dos_set_error("invalid open flags");
        errno = EINVAL;
        return -1;
    }
    // Flags are carried over one by one, so the DOS values need not equal the host's.
    if (flags & dos_o_creat) host_flags |= O_CREAT;
    if (flags & dos_o_trunc) host_flags |= O_TRUNC;
    if (flags & dos_o_excl) host_flags |= O_EXCL;
    if (flags & dos_o_append) host_flags |= O_APPEND;
    std::string host, device = dos_device_name(dos_path);
    if (device == "NUL") {
        host = "/dev/null";
    } else if (!device.empty()) {
        dos_set_error(std::string(dos_path) + ": devices are opened with dos_fopen");
        errno = ENODEV;
        return -1;
    } else {
        // Without the create flag a missing file already fails here.
        host = dos_resolve_text(dos_path, (flags & dos_o_creat) != 0, nullptr);
        if (host.empty()) return -1;
        // The host would open a folder for reading, so it is refused before open.
        if (dos_host_is_dir(host)) {
            dos_set_error(std::string(dos_path) + " is a directory");
            errno = EACCES;
            return -1;
        }
    }
    int fd;
    do fd = open(host.c_str(), host_flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) dos_set_host_error(dos_path);
    return fd;
}

long dos_read(int handle, void* buf, unsigned long n) {
    ssize_t r;
    do r = read(handle, buf, n);
    while (r < 0 && errno == EINTR);
    return long(r);
}

long dos_write(int handle, const void* buf, unsigned long n) {
    ssize_t r;
    do r = write(handle, buf, n);
    while (r < 0 && errno == EINTR);
    return long(r);
}

long dos_lseek(int handle, long offset, int whence) { return long(lseek(handle, offset, whence)); }

int dos_close(int handle) { return close(handle); }

// Overwrites the six X in place and creates no file.
char* dos_mktemp(char* tmpl) {
    dos_call call;
    if (!tmpl) {
        errno = EINVAL;
        return nullptr;
    }
    size_t len = strlen(tmpl);
    if (len < 6 || strcmp(tmpl + len - 6, "XXXXXX") != 0) {
        dos_set_error(std::string("\"") + tmpl + "\": a temporary name must end in XXXXXX");
        errno = EINVAL;
        return nullptr;
    }
    // The folder must be there, or no name in it can ever be created.
    std::string probe(tmpl, len - 6);
    // "C:\TMP\ABXXXXXX" is probed as "C:\TMP\ABA", which need not exist itself.
    probe += "A";
    if (dos_resolve_text(probe.c_str(), true, nullptr).empty()) return nullptr;

    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static unsigned long counter = 0;
    unsigned long seed = (unsigned long)getpid() * 7919ul + (unsigned long)time(nullptr);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The counter outlives the call, so two calls in the same second start from different
        // values.
        unsigned long v = seed + counter++ * 104729ul;
        for (int i = 0; i < 6; ++i) {
            // Base 36 with the lowest digit first: 37 gives "110000".
            tmpl[len - 6 + i] = digits[v % 36];
            v /= 36;
        }
        if (!dos_exists(tmpl)) return tmpl;
    }
    dos_set_error(std::string("no unused temporary name for ") + tmpl);
    errno = EEXIST;
    return nullptr;
}
