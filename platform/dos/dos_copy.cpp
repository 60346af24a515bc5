// Copying between DOS handles inside the host's kernel, and replacing a file without waiting
// for the host to release the one replaced. Both serve copies of large files: the bytes
// never pass through the program, the disk writes them while the copy goes on, and the old
// file's storage is released behind the program.
#include "dos/dos_state.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Pieces of the copy: the disk is told to write each piece as soon as it is copied.
constexpr size_t kPieceBytes = 1u << 20;
constexpr size_t kBufferBytes = 1u << 20;

// Starts the disk writes of what the copy has written so far, on a helper thread, so that
// the writes go on while the next pieces are copied; a commit after the copy then finds
// little left to wait for. Only the range calls run on the helper; it is joined at the end.
class WriteBehind {
public:
    explicit WriteBehind(int handle) : handle_(handle), start_(lseek(handle, 0, SEEK_CUR)) {
        if (start_ < 0) return;
        try {
            helper_ = std::thread([this] { Run(); });
        } catch (...) {
            // No helper: the commit writes it all, as without this.
        }
    }
    ~WriteBehind() {
        if (!helper_.joinable()) return;
        {
            std::lock_guard<std::mutex> l(m_);
            done_ = true;
        }
        cv_.notify_one();
        helper_.join();
    }
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    void Copied(off_t bytes) {
        if (!helper_.joinable()) return;
        {
            std::lock_guard<std::mutex> l(m_);
            copied_ = bytes;
        }
        cv_.notify_one();
    }

private:
    void Run() {
        off_t started = 0;
        for (;;) {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [&] { return copied_ > started || done_; });
            const off_t upto = copied_;
            const bool done = done_;
            l.unlock();
            if (upto > started) {
                sync_file_range(handle_, start_ + started, upto - started, SYNC_FILE_RANGE_WRITE);
                started = upto;
            }
            if (done) return;
        }
    }

    int handle_;
    off_t start_;
    std::mutex m_;
    std::condition_variable cv_;
    off_t copied_ = 0;
    bool done_ = false;
    std::thread helper_;
};

// The host's kernel cannot copy between these two: the copy goes through a buffer.
bool NotByKernel(int err) {
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF;
}

}  // namespace

long dos_copy_data(int in, int out) {
    WriteBehind behind(out);
    off_t total = 0;
    // 0: copy_file_range, 1: sendfile, 2: read and write.
    int way = 0;
    std::vector<char> buffer;
    for (;;) {
        ssize_t n = -1;
        if (way == 0) {
            n = copy_file_range(in, nullptr, out, nullptr, kPieceBytes, 0);
            if (n < 0 && errno != EINTR && total == 0 && NotByKernel(errno)) {
                way = 1;
                continue;
            }
        } else if (way == 1) {
            n = sendfile(out, in, nullptr, kPieceBytes);
            if (n < 0 && errno != EINTR && total == 0 && NotByKernel(errno)) {
                way = 2;
                continue;
            }
        } else {
            if (buffer.empty()) buffer.resize(kBufferBytes);
            n = read(in, buffer.data(), buffer.size());
            if (n > 0) {
                for (ssize_t put = 0; put < n;) {
                    ssize_t w = write(out, buffer.data() + put, size_t(n - put));
                    if (w < 0 && errno == EINTR) continue;
                    if (w <= 0) {
                        if (w == 0) errno = ENOSPC;
                        return -1;
                    }
                    put += w;
                }
            }
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        total += n;
        behind.Copied(total);
    }
    return long(total);
}

int dos_replace(const char* from, const char* to) {
    dos_call call;
    std::string a = dos_resolve_text(from, false, nullptr);
    if (a.empty()) return -1;
    std::string b = dos_resolve_text(to, true, nullptr);
    if (b.empty()) return -1;
    // A handle on the file replaced keeps its storage until the handle is closed; the close,
    // where the host releases it, is left to a helper.
    int old = open(b.c_str(), O_RDONLY | O_CLOEXEC);
    if (rename(a.c_str(), b.c_str()) != 0) {
        const int err = errno;
        if (old >= 0) close(old);
        errno = err;
        dos_set_host_error(std::string(from) + " -> " + to);
        return -1;
    }
    if (old >= 0) {
        try {
            std::thread([old] { close(old); }).detach();
        } catch (...) {
            close(old);
        }
    }
    return 0;
}
