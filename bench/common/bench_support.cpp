/*
 * Runs each benchmark count in a forked child, supplies it with a throwaway archive and the
 * program started on it, and offers the clocks, medians and plain SQLite calls for the comparison.
 * A run builds the archive first, since both the program and the bare connection open the database
 * in that folder. The folder's name is kept in archive_left, which ties the build to the clean-up:
 * normal removal, a failed build and an exit handler all go through bench_remove_archive.
 */
#include "bench_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "archive_builder.h"
#include "dos/dos.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/query_module.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

namespace {

// The archive folder made last and not yet removed: removed also when a benchmark stops
// early (a failure, or the run-time's fatal-error exit).
std::string archive_left;

void RemoveArchiveLeft() { bench_remove_archive(archive_left); }

}  // namespace

int bench_main(int argc, char** argv, long least, int (*run)(long hits)) {
    std::vector<long> counts;
    // atol turns a word that is no number into 0, which the check against `least` then refuses
    // when `least` is positive.
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {100000, 1000000};
    for (long hits : counts) {
        if (hits < least) {
            std::fprintf(stderr, "usage: %s [hits >= %ld ...]\n", argv[0], least);
            return 2;
        }
        // Each count in a process of its own, so that its peak memory is its own.
        std::fflush(stdout);
        // Output still in the buffer at the fork would be copied into the child and printed twice,
        // hence the flush before it.
        pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            int rc = run(hits);
            // _exit neither flushes the C streams nor runs exit handlers, so both jobs are done by
            // hand before it.
            std::fflush(stdout);
            RemoveArchiveLeft();
            _exit(rc);
        }
        int st = 0;
        if (waitpid(pid, &st, 0) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0) return 1;
    }
    return 0;
}

double bench_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double bench_median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long bench_peak_kib() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

std::string bench_build_archive(long rows) {
    char tmpl[] = "/tmp/qz_bench_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return "";
    }
    // The archive sits one level below the unique folder, and bench_remove_archive deletes the
    // parent of the path it gets; a path without that extra level would make it delete /tmp
    // itself.
    std::string dir = std::string(tmpl) + "/archive";
    pid_t pid = fork();
    if (pid < 0) return "";
    if (pid == 0) {
        fx_options opt;
        opt.dir = dir;
        opt.install_dir = QZ_INSTALL_DIR;
        opt.rows = rows;
        std::string err;
        int rc = fx_build_archive(opt, err);
        if (rc != 0) std::fprintf(stderr, "fixture: %s\n", err.c_str());
        // _exit keeps the builder from running exit handlers inherited from its parent, which
        // could remove an archive the parent still uses.
        _exit(rc == 0 ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    static bool registered = false;
    if (!registered) registered = std::atexit(RemoveArchiveLeft) == 0;
    // Noted before the status is checked, so that a half-built archive is removed too.
    archive_left = dir;
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
        RemoveArchiveLeft();
        return "";
    }
    return dir;
}

void bench_remove_archive(const std::string& dir) {
    if (!dir.empty()) std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
    // `dir` may be archive_left itself, passed by reference, so it is cleared only after its last
    // use.
    if (dir == archive_left) archive_left.clear();
}

bool bench_start_program(const std::string& dir, const char* where) {
    setenv("DBPATH", dir.c_str(), 1);
    setenv("DBDATE", "MDY2/", 1);
    setenv("QZ_D", "C", 1);
    if (dos_init((dir + "/qz-drives.conf").c_str()) != 0) {
        std::fprintf(stderr, "%s\n", dos_last_error());
        return false;
    }
    // A fresh PC, run-time and windows for each archive, as a program has at its start.
    pc_reset();
    scr_reset();
    rt_reset();
    vs_reset();
    QzResetGlobals();
    if (sql_execute_text(" database tarvello") != 0) {
        std::fprintf(stderr, "%s\n", sql_comm_area.message.c_str());
        return false;
    }
    fgl_char_assign(qz_app.cur_application, 12, "QZI01");
    qz_app.cur_app_seq = 1;
    fgl_call_void(LoadFieldHeadings);
    fgl_char_assign(qz_query.where_clause, 200, where);
    return true;
}

uint16_t bench_key_clock::wait_key() {
    double t = bench_now();
    // The time is noted before between_ runs and again after it, which keeps the bare work out of
    // the key's figure. Asked at 1.0 s, given at 1.4 s and the next key asked for at 1.5 s, the
    // key counts 0.1 s.
    asked.push_back(t);
    if (between_) between_();
    uint16_t key = given.size() < keys_.size() ? keys_[given.size()] : bench_key_esc;
    given.push_back(bench_now());
    return key;
}

double bench_key_clock::median_key(size_t from, size_t to) const {
    std::vector<double> work;
    // A key's work ends at the next request, so the last one asked for has no figure. With 400
    // keys, key 399 is measured up to the request that Esc answers.
    for (size_t i = from; i < to && i + 1 < asked.size(); ++i)
        work.push_back(asked[i + 1] - given[i]);
    return bench_median(work);
}

sqlite3* bench_open_bare(const std::string& dir) {
    sqlite3* db = nullptr;
    // Without the create flag a missing database is an error instead of a new, empty file.
    if (sqlite3_open_v2((dir + "/tarvello.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "bare open: %s\n", sqlite3_errmsg(db));
        // SQLite usually hands out a handle even when the open fails, and it must still be closed.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

bool bench_exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
    return false;
}

int bench_read_rows(sqlite3_stmt* st) {
    int rows = 0;
    // The volatile sum forces the column values to be used, so the compiler cannot drop the reads
    // being timed.
    volatile int64_t sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                sink = sink + sqlite3_column_bytes(st, i);
            else
                sink = sink + sqlite3_column_int64(st, i);
        }
    }
    // The statement is left at its end; a caller that runs it again resets it first.
    return rows;
}
