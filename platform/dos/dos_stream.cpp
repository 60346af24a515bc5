// Streams over DOS names. A binary stream is the host's own FILE*. A text stream is a
// FILE* of our own (fopencookie) over a binary one: reading turns CR LF into LF and stops
// at byte 26, writing turns LF into CR LF, so the files on disk keep the DOS form and the
// program's stdio sees what the DOS C library gave it. Positions are byte offsets in the
// file, as DOS text streams reported them; the text stream is unbuffered so that ftell
// and fseek agree with the bytes on disk. Each write of the program (a line, a page end, a
// formatted text) reaches the stream below whole: runs between line feeds are copied in one
// piece into its buffer, which a stream opened only for writing keeps at 64 KiB, so a print
// job costs about what writing its bytes costs.
//
// A printer mapped to a host file is held by one job at a time: the open takes an exclusive
// lock on the file (waiting, without limit, for the job of another program to end) and the
// close gives it back, so jobs of programs printing at once follow each other whole.
//
// A pending file (dos_fopen_pending) has no name in its folder while it is written: it is
// made unnamed (O_TMPFILE), or where the host cannot, under a hidden name that no DOS
// search lists, and takes its DOS name only when it is closed whole.
//
// Printer and serial devices (LPT1-3, PRN, COM1-4, AUX) go where the drive table maps
// them; NUL is the host's null device and CON the console.
#include "dos/dos_state.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// A printer command that ends early must make the write fail, not end the program with
// SIGPIPE.
struct sigpipe_ignored {
    struct sigaction old {};
    bool active;
    explicit sigpipe_ignored(bool on) : active(on) {
        if (!active) return;
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGPIPE, &ign, &old);
    }
    ~sigpipe_ignored() {
        if (active) sigaction(SIGPIPE, &old, nullptr);
    }
};

// The wait status of a printer command once it has ended, or -1.
int wait_child(pid_t child) {
    int status = 0;
    pid_t w;
    do w = waitpid(child, &status, 0);
    while (w < 0 && errno == EINTR);
    return w == child ? status : -1;
}

// What a pending file needs until it is closed.
struct pending_file {
    int fd = -1;              // the file (raw writes through it)
    std::string hidden;       // host name of the hidden file, when O_TMPFILE was refused
    dos_pending_namer namer;  // chooses the DOS name at the close
    bool discarded = false;   // given up: the close leaves nothing
};

constexpr size_t kWriteBuffer = 64 * 1024;

struct cookie {
    FILE* raw = nullptr;
    bool text = false;  // translate line ends and stop at byte 26
    bool pipe = false;  // raw feeds a printer command: closing waits for it
    bool at_eof_mark = false;
    pid_t child = -1;                // the printer command
    std::unique_ptr<char[]> buffer;  // raw's buffer, for a stream only written
    std::unique_ptr<pending_file> pending;
    FILE* self = nullptr;  // the stream over this cookie (pending ones)
};

// The cookie of each open pending stream, so that dos_fdiscard can find it.
std::unordered_map<FILE*, cookie*> pending_streams;

ssize_t cookie_read(void* c, char* buf, size_t size) {
    cookie* k = static_cast<cookie*>(c);
    if (k->at_eof_mark) return 0;
    size_t n = 0;
    while (n < size) {
        int ch = getc(k->raw);
        if (ch == EOF) {
            if (ferror(k->raw) && n == 0) return -1;
            break;
        }
        if (k->text) {
            if (ch == 26) {
                // The mark stays where it is: a later seek back re-reads the text.
                ungetc(ch, k->raw);
                k->at_eof_mark = true;
                break;
            }
            if (ch == '\r') {
                int next = getc(k->raw);
                if (next == '\n')
                    ch = '\n';
                else if (next != EOF)
                    ungetc(next, k->raw);
            }
        }
        buf[n++] = char(ch);
    }
    return ssize_t(n);
}

// Writes size bytes to raw; false when not all of them went.
bool put_block(FILE* raw, const char* p, size_t size) {
    return size == 0 || fwrite_unlocked(p, 1, size, raw) == size;
}

ssize_t cookie_write(void* c, const char* buf, size_t size) {
    cookie* k = static_cast<cookie*>(c);
    sigpipe_ignored guard(k->pipe);
    if (!k->text) return put_block(k->raw, buf, size) ? ssize_t(size) : -1;
    // Each line feed becomes CR LF in a staging block, and the block goes to raw in one
    // piece, so a page of short lines costs a few copies rather than two calls a line. A
    // short count (the bytes of buf whose translation has reached raw) tells the stream
    // above that the write failed (its error flag is set).
    char stage[16 * 1024];
    size_t fill = 0;    // bytes in stage
    size_t passed = 0;  // bytes of buf whose translation is in raw
    size_t done = 0;    // bytes of buf whose translation is in raw or in stage
    // Hands the stage to raw; false when not all of it went.
    auto spill = [&] {
        if (!put_block(k->raw, stage, fill)) return false;
        passed = done;
        fill = 0;
        return true;
    };
    auto failed = [&] { return passed ? ssize_t(passed) : ssize_t(-1); };
    while (done < size) {
        const char* lf = static_cast<const char*>(memchr(buf + done, '\n', size - done));
        size_t run = lf ? size_t(lf - (buf + done)) : size - done;
        // A run that does not fit what is left of the stage goes through in pieces.
        while (run > 0) {
            if (fill == sizeof stage && !spill()) return failed();
            size_t part = std::min(run, sizeof stage - fill);
            memcpy(stage + fill, buf + done, part);
            fill += part;
            done += part;
            run -= part;
        }
        if (!lf) break;
        if (fill + 2 > sizeof stage && !spill()) return failed();
        stage[fill++] = '\r';
        stage[fill++] = '\n';
        ++done;
    }
    return spill() ? ssize_t(size) : failed();
}

int cookie_seek(void* c, off64_t* pos, int whence) {
    cookie* k = static_cast<cookie*>(c);
    if (k->pipe) {
        errno = ESPIPE;
        return -1;
    }
    if (fseeko(k->raw, *pos, whence) != 0) return -1;
    k->at_eof_mark = false;
    off_t p = ftello(k->raw);
    if (p < 0) return -1;
    *pos = p;
    return 0;
}

// Names a pending file that was written whole: the namer's names are tried in turn until
// one is free (created exclusively; a name that exists in any case is taken). 0, or -1
// with errno.
int name_pending(pending_file& pf) {
    char fd_path[64];
    std::snprintf(fd_path, sizeof fd_path, "/proc/self/fd/%d", pf.fd);
    for (int attempt = 0;; ++attempt) {
        std::string dos_name;
        if (!pf.namer || !pf.namer(attempt, dos_name)) {
            errno = EEXIST;
            return -1;
        }
        dos_call call;
        std::string host = dos_resolve_text(dos_name.c_str(), true, nullptr);
        if (host.empty()) return -1;
        int rc = pf.hidden.empty()
                     ? linkat(AT_FDCWD, fd_path, AT_FDCWD, host.c_str(), AT_SYMLINK_FOLLOW)
                     : link(pf.hidden.c_str(), host.c_str());
        if (rc == 0) return 0;
        if (errno != EEXIST) {
            dos_set_host_error(dos_name);
            return -1;
        }
    }
}

int cookie_close(void* c) {
    cookie* k = static_cast<cookie*>(c);
    int rc;
    if (k->pipe) {
        // A printer command that fails has not printed: report it like a failed write.
        sigpipe_ignored guard(true);
        int closed = fclose(k->raw);
        int status = wait_child(k->child);
        rc = (closed != 0 || status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ? -1
                                                                                             : 0;
        if (rc != 0) errno = EIO;
    } else if (k->pending) {
        pending_streams.erase(k->self);
        pending_file& pf = *k->pending;
        // Only a file whose every byte reached the disk takes a name.
        rc = pf.discarded ? 0 : fflush(k->raw) == 0 ? 0 : -1;
        int e = errno;
        if (rc == 0 && !pf.discarded) {
            rc = name_pending(pf);
            e = errno;
        }
        if (fclose(k->raw) != 0 && rc == 0 && !pf.discarded) {
            rc = -1;
            e = errno;
        }
        if (!pf.hidden.empty()) unlink(pf.hidden.c_str());
        errno = e;
    } else {
        rc = fclose(k->raw);
    }
    delete k;
    return rc == 0 ? 0 : EOF;
}

struct open_mode {
    char access = 0;  // 'r', 'w' or 'a'
    bool plus = false, binary = false, excl = false;
};

bool parse_mode(const char* mode, open_mode& m) {
    if (!mode || !strchr("rwa", mode[0])) return false;
    m.access = mode[0];
    for (const char* p = mode + 1; *p; ++p) {
        switch (*p) {
        case '+': m.plus = true; break;
        case 'b': m.binary = true; break;
        case 't': m.binary = false; break;
        case 'x': m.excl = true; break;
        default: return false;
        }
    }
    return !(m.excl && m.access != 'w');
}

std::string host_mode(const open_mode& m, char access) {
    std::string s(1, access);
    if (m.plus) s += '+';
    s += 'b';
    if (m.excl) s += 'x';
    return s;
}

// Stops a printer command whose stream could not be made, and waits for it.
void end_command(FILE* raw, pid_t child) {
    fclose(raw);
    wait_child(child);
}

FILE* wrap(FILE* raw, bool text, bool pipe, const open_mode& m, pid_t child = -1,
           std::unique_ptr<pending_file> pending = nullptr) {
    cookie* k = new cookie{raw, text, pipe, false, child, nullptr, std::move(pending)};
    if (m.access != 'r' && !m.plus) {
        // Written only: the bytes gather in a buffer of a good size before they go out.
        k->buffer.reset(new char[kWriteBuffer]);
        setvbuf(raw, k->buffer.get(), _IOFBF, kWriteBuffer);
    }
    cookie_io_functions_t io{cookie_read, cookie_write, cookie_seek, cookie_close};
    std::string cm(1, m.access);
    if (m.plus) cm += '+';
    FILE* f = fopencookie(k, cm.c_str(), io);
    if (!f) {
        if (pipe)
            end_command(raw, child);
        else
            fclose(raw);
        if (k->pending && !k->pending->hidden.empty()) unlink(k->pending->hidden.c_str());
        delete k;
        return nullptr;
    }
    setvbuf(f, nullptr, _IONBF, 0);
    if (k->pending) {
        k->self = f;
        pending_streams[f] = k;
    }
    return f;
}

// Starts a printer command with its words as the argument vector (the program looked up in
// the host PATH; no shell reads the line) and returns a stream to its standard input.
// nullptr with errno when it cannot be started; the reason the child could not run comes
// back through a close-on-exec pipe.
FILE* start_command(const std::string& command, pid_t& child) {
    std::vector<std::string> words = dos_split_words(command);
    if (words.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    std::vector<char*> av;
    for (std::string& w : words) av.push_back(w.data());
    av.push_back(nullptr);
    int data[2], report[2];
    if (pipe2(data, O_CLOEXEC) != 0) return nullptr;
    if (pipe2(report, O_CLOEXEC) != 0) {
        int e = errno;
        close(data[0]);
        close(data[1]);
        errno = e;
        return nullptr;
    }
    fflush(nullptr);
    child = fork();
    if (child == 0) {
        int err = 0;
        if (dup2(data[0], 0) < 0)
            err = errno;
        else {
            execvp(av[0], av.data());
            err = errno;
        }
        ssize_t ignored = write(report[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    int e = errno;
    close(data[0]);
    close(report[1]);
    if (child < 0) {
        close(data[1]);
        close(report[0]);
        errno = e;
        return nullptr;
    }
    int child_err = 0;
    ssize_t n;
    do n = read(report[0], &child_err, sizeof child_err);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    FILE* raw = n == ssize_t(sizeof child_err) ? nullptr : fdopen(data[1], "wb");
    if (!raw) {
        close(data[1]);
        wait_child(child);
        errno = n == ssize_t(sizeof child_err) ? child_err : EMFILE;
        return nullptr;
    }
    return raw;
}

FILE* open_device(const std::string& name, const open_mode& m) {
    if (name == "NUL") return fopen("/dev/null", host_mode(m, m.access).c_str());
    if (name == "CON") {
        if (m.access == 'r' || m.plus) {
            dos_set_error("CON can only be written");
            errno = EACCES;
            return nullptr;
        }
        return dos_con_stream_open();
    }
    std::string key = name;
    if (!dos_st.devices.count(key)) {
        if (key == "PRN")
            key = "LPT1";
        else if (key == "LPT1")
            key = "PRN";
        else if (key == "AUX")
            key = "COM1";
        else if (key == "COM1")
            key = "AUX";
    }
    auto it = dos_st.devices.find(key);
    if (it == dos_st.devices.end()) {
        dos_set_error(name + " is not mapped in the drive table");
        errno = ENODEV;
        return nullptr;
    }
    const dos_device& dev = it->second;
    if (m.access == 'r' || m.plus) {
        dos_set_error(name + " is an output device");
        errno = EACCES;
        return nullptr;
    }
    if (dev.pipe) {
        pid_t child = -1;
        FILE* p = start_command(dev.target, child);
        if (!p) {
            dos_set_host_error(name + ": cannot start \"" + dev.target + "\"");
            return nullptr;
        }
        return wrap(p, !m.binary, true, m, child);
    }
    // A printer adds to what it has printed: a mapped file collects every job. The job
    // holds the file from its first byte to its last (the lock goes with the close), so
    // the jobs of programs printing at once follow each other instead of mixing.
    FILE* raw = fopen(dev.target.c_str(), (host_mode(m, 'a') + "e").c_str());
    if (!raw) {
        dos_set_host_error(name + ": cannot open " + dev.target + " (" + dev.origin + ")");
        return nullptr;
    }
    if (dos_lock(fileno(raw), 0, 0, true) != 0 && errno != ENOLCK && errno != EOPNOTSUPP &&
        errno != EINVAL) {
        // A device that takes no lock (a character device) prints without one.
        int e = errno;
        fclose(raw);
        errno = e;
        dos_set_host_error(name + ": cannot hold " + dev.target + " (" + dev.origin + ")");
        return nullptr;
    }
    return m.binary ? raw : wrap(raw, true, false, m);
}

// The hidden file of a pending stream where the host makes no unnamed file: a name that is
// no DOS 8.3 name, so that no search lists it. -1 with errno.
int open_hidden(const std::string& host_dir, std::string& hidden) {
    std::string tmpl = host_dir + "/.qz-pending-XXXXXX";
    int fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd >= 0) hidden = tmpl;
    return fd;
}

}  // namespace

FILE* dos_fopen(const char* dos_path, const char* mode) {
    dos_call call;
    open_mode m;
    if (!parse_mode(mode, m)) {
        dos_set_error(std::string("invalid open mode \"") + (mode ? mode : "") + "\"");
        errno = EINVAL;
        return nullptr;
    }
    std::string dev = dos_device_name(dos_path);
    if (!dev.empty()) return open_device(dev, m);
    bool is_dir = false;
    std::string host = dos_resolve_text(dos_path, m.access != 'r', nullptr, &is_dir);
    if (host.empty()) return nullptr;
    if (is_dir) {
        dos_set_error(std::string(dos_path) + " is a directory");
        errno = EACCES;
        return nullptr;
    }
    FILE* raw = fopen(host.c_str(), host_mode(m, m.access).c_str());
    if (!raw) {
        dos_set_host_error(dos_path);
        return nullptr;
    }
    return m.binary ? raw : wrap(raw, true, false, m);
}

FILE* dos_fopen_pending(const char* dos_dir, const char* mode, dos_pending_namer namer) {
    dos_call call;
    open_mode m;
    if (!parse_mode(mode, m) || m.access != 'w' || m.plus || m.excl) {
        dos_set_error(std::string("invalid mode \"") + (mode ? mode : "") +
                      "\" for a pending file");
        errno = EINVAL;
        return nullptr;
    }
    bool is_dir = false;
    std::string host = dos_resolve_text(dos_dir, false, nullptr, &is_dir);
    if (host.empty()) return nullptr;
    if (!is_dir) {
        dos_set_error(std::string(dos_dir) + " is not a directory");
        errno = ENOTDIR;
        return nullptr;
    }
    auto pf = std::make_unique<pending_file>();
    pf->namer = std::move(namer);
    int fd;
    do fd = open(host.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT))
        fd = open_hidden(host, pf->hidden);
    if (fd < 0) {
        dos_set_host_error(dos_dir);
        return nullptr;
    }
    pf->fd = fd;
    FILE* raw = fdopen(fd, "wb");
    if (!raw) {
        int e = errno;
        close(fd);
        if (!pf->hidden.empty()) unlink(pf->hidden.c_str());
        errno = e;
        dos_set_host_error(dos_dir);
        return nullptr;
    }
    return wrap(raw, !m.binary, false, m, -1, std::move(pf));
}

void dos_fdiscard(FILE* f) {
    auto it = pending_streams.find(f);
    if (it != pending_streams.end()) it->second->pending->discarded = true;
}

#if defined(__GLIBC__)
// The C library's own getc_unlocked reads these two pointers of the stream: the bytes
// between them are read from the file and not yet taken.
size_t dos_fpeek(FILE* f, const char** bytes) {
    if (f->_IO_read_ptr >= f->_IO_read_end) {
        // The buffer is empty: one getc fills it (or meets the end or an error), and the
        // byte goes back where it came from.
        int c = getc_unlocked(f);
        if (c == EOF) {
            *bytes = nullptr;
            return 0;
        }
        ungetc(c, f);
    }
    *bytes = f->_IO_read_ptr;
    return size_t(f->_IO_read_end - f->_IO_read_ptr);
}

void dos_ftake(FILE* f, size_t n) { f->_IO_read_ptr += n; }
#else
// Elsewhere a byte at a time: the same results, without the speed.
size_t dos_fpeek(FILE* f, const char** bytes) {
    static char next;
    int c = getc(f);
    if (c == EOF) {
        *bytes = nullptr;
        return 0;
    }
    ungetc(c, f);
    next = char(c);
    *bytes = &next;
    return 1;
}

void dos_ftake(FILE* f, size_t n) {
    while (n-- > 0) getc(f);
}
#endif
