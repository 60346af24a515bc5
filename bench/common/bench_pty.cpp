// A child on a pseudo-terminal, its output drained and counted by the parent.
#include "bench_pty.h"

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

double steady_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

}  // namespace

bench_pty::bench_pty(int rows, int cols, const std::function<void()>& child) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    start_ = steady_seconds();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (pid_ == 0) {
        // Only the child process runs this branch, so the benchmark's own environment keeps its
        // values.
        setenv("TERM", "xterm-256color", 1);
        unsetenv("QZ_KEYS");
        child();
        std::exit(0);
    }
}

bench_pty::~bench_pty() {
    // wait() sets pid_ to -1 once it is done, so a child already collected is not signalled here
    // under a process number the system may have given to another.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

// Returns 0 for a timeout, the end of the output and a read error alike.
size_t bench_pty::read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    int r = poll(&p, 1, timeout_ms);
    if (r <= 0) return 0;
    char buf[65536];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return 0;
    bytes_ += size_t(n);
    seen_.append(buf, size_t(n));
    // Only the tail can still complete a text that drain_until looks for.
    if (seen_.size() > (1u << 20)) seen_.erase(0, seen_.size() - 4096);
    return size_t(n);
}

// The quiet time starts anew with each piece read, so the call lasts longer than quiet_ms while
// output keeps coming.
size_t bench_pty::drain(int quiet_ms) {
    size_t total = 0;
    for (;;) {
        size_t n = read_some(quiet_ms);
        if (n == 0) return total;
        total += n;
    }
}

bool bench_pty::drain_until(const std::string& text, int timeout_ms) {
    const double until = steady_seconds() + timeout_ms / 1000.0;
    for (;;) {
        // The search comes before the read, so a text that an earlier read or drain() took in is
        // found at once, even with a timeout of 0.
        size_t at = seen_.find(text);
        if (at != std::string::npos) {
            seen_.erase(0, at + text.size());
            return true;
        }
        const double left = until - steady_seconds();
        if (left <= 0) return false;
        // The added 1 keeps the wait above zero: with 0.0004 s left, int(0.4) + 1 polls for 1 ms,
        // where 0 would spin.
        read_some(int(left * 1000) + 1);
    }
}

void bench_pty::type(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

int bench_pty::wait() {
    int status = 0;
    rusage ru{};
    for (;;) {
        // WNOHANG lets the loop go on reading: a child whose output fills the pseudo-terminal
        // blocks in its write and would never end if the parent only waited.
        pid_t r = wait4(pid_, &status, WNOHANG, &ru);
        if (r == pid_) break;
        if (r < 0 && errno != EINTR) break;
        read_some(10);
    }
    // The child's last bytes may still lie in the terminal after its end; a quiet time of 0 takes
    // what is there without waiting for more.
    drain(0);
    end_ = steady_seconds();
    pid_ = -1;
    cpu_ = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return status;
}

double bench_pty::wall_seconds() const { return (end_ > 0 ? end_ : steady_seconds()) - start_; }
