// Running work on a pseudo-terminal, as a user runs it: the benchmarks that involve the
// screen measure the program through the real terminal display, because a headless run
// leaves out exactly what the terminal costs (its redraws, its key polls, its bytes).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

class bench_pty {
public:
    // Starts `child` in a new process whose standard input, output and error are a
    // pseudo-terminal of rows x cols with TERM=xterm-256color. The child should open the
    // terminal display (term_open) itself, or exec a program that does; when `child`
    // returns, the process exits with status 0.
    bench_pty(int rows, int cols, const std::function<void()>& child);
    ~bench_pty();
    bench_pty(const bench_pty&) = delete;
    bench_pty& operator=(const bench_pty&) = delete;

    // Reads what the terminal was sent until it has been quiet for quiet_ms; returns the
    // bytes read by this call.
    size_t drain(int quiet_ms);
    // Reads until the output since the last call of drain_until holds `text` (bytes as the
    // terminal gets them), or until timeout_ms pass; true when found.
    bool drain_until(const std::string& text, int timeout_ms);
    // Types terminal bytes, as a user's keys arrive (e.g. "\x1b[6~" for PgDn).
    void type(const std::string& bytes);
    // Waits for the child, reading its output meanwhile; returns its wait status.
    int wait();

    size_t bytes() const { return bytes_; }            // everything read so far
    double child_cpu_seconds() const { return cpu_; }  // user + system, after wait()
    double wall_seconds() const;                       // from start to wait() (or now)

private:
    size_t read_some(int timeout_ms);
    pid_t pid_ = -1;
    int master_ = -1;
    size_t bytes_ = 0;
    double cpu_ = 0, start_ = 0, end_ = 0;
    std::string seen_;
};
