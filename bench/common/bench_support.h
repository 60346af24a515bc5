// What the benchmarks share. Every figure a benchmark prints is set beside the bare SQLite
// work measured in the same process, run after run, and the medians are compared: the
// machine is shared, so a single timing says little.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/pc.h"

// The main of a benchmark: `run` for each hit count given on the command line (default
// 100,000 and 1,000,000), each in a child process of its own; 2 with a usage text for a
// count below `least`.
int bench_main(int argc, char** argv, long least, int (*run)(long hits));

double bench_now();  // seconds on the steady clock
double bench_median(std::vector<double> values);
long bench_peak_kib();  // the process's peak resident memory

// A fixture archive with `rows` extra QZI01 documents in a new folder, built in a child
// process so that the builder's memory does not count. Empty on failure (reported).
std::string bench_build_archive(long rows);
void bench_remove_archive(const std::string& dir);

// The program in-process on the archive, as QZI01QBE has it after the sign-on of JOHN
// SMITH to QZI01 sequence 1 with the criterion `where` entered: database open, field
// headings loaded. False (reported) when that fails.
bool bench_start_program(const std::string& dir, const char* where);

// A display that hands the program the keys of `keys` one at a time and notes when each is
// asked for and when it is given: the work of key i is asked[i + 1] - given[i]. After the
// last key it gives Esc. `between`, when set, runs while the program waits for each key, so
// that bare work measured there takes turns with the program's keys one by one.
class bench_key_clock : public pc_display {
public:
    explicit bench_key_clock(std::vector<uint16_t> keys, std::function<void()> between = nullptr)
        : keys_(std::move(keys)), between_(std::move(between)) {}
    uint16_t wait_key() override;
    bool peek_key(uint16_t*) override { return false; }
    void sleep_ms(int) override {}
    std::vector<double> asked, given;
    // The median work of keys [from, to).
    double median_key(size_t from, size_t to) const;

private:
    std::vector<uint16_t> keys_;
    std::function<void()> between_;
};

constexpr uint16_t bench_key_esc = 0x011B;
constexpr uint16_t bench_key_pgdn = 0x5100;
constexpr uint16_t bench_key_end = 0x4F00;

// A plain SQLite connection to the archive's database, for the bare work.
sqlite3* bench_open_bare(const std::string& dir);
// Runs `sql`; false (reported) on an error.
bool bench_exec(sqlite3* db, const char* sql);
// Steps a statement to its end, reading every column of every row the way a fetch would.
int bench_read_rows(sqlite3_stmt* st);
