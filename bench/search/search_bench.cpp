// The search of QZI01QBE to the first hit-list page over 100,000 and over 1,000,000 hits,
// against the bare SQLite statements of the same work on the same archive: the same hit
// table made from the same criterion, its count, and the first 15 rows in the list's order
// (and for the whole run the hit table dropped again). Then the start of the program to its
// query form against a bare process that opens the database and counts one table.
//
// The program runs in this process on its own code (search, hit list, drop of the hit
// table, with Esc at the first page); the bare work runs on a plain SQLite connection. The
// two take turns run after run and the medians are compared. The starts are processes, both
// sides: the program headless until it waits for its first key at the query form.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "fgl/fgl_call.h"
#include "front/hit_list.h"
#include "front/query_module.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

namespace {

const char* const kWhere = "(qzi01.field01 >= 100000)";

struct Times {
    double first_page = 0, whole = 0;
};

Times ProgramSearch() {
    Times t;
    bench_key_clock clock({});  // Esc at the first page
    pc_set_display(&clock);
    double t0 = bench_now();
    if (fgl_call<int32_t>(SelectHits)) fgl_call_void(HitList);
    pc_set_display(nullptr);
    sql_execute_text(" drop table hittable");
    t.whole = bench_now() - t0;
    t.first_page = clock.asked.empty() ? t.whole : clock.asked[0] - t0;
    return t;
}

bool BareSearch(sqlite3* db, Times& t) {
    double t0 = bench_now();
    std::string make = std::string("CREATE TEMP TABLE hittable AS SELECT * FROM qzi01 WHERE ") +
                       kWhere + " AND qzi01.app_seq = 1";
    if (!bench_exec(db, make.c_str())) return false;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM hittable", -1, &st, nullptr);
    int counted = bench_read_rows(st);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT rowid, * FROM hittable ORDER BY field01, field04 DESC LIMIT 15",
                       -1, &st, nullptr);
    int rows = bench_read_rows(st);
    sqlite3_finalize(st);
    t.first_page = bench_now() - t0;
    if (!bench_exec(db, "DROP TABLE hittable")) return false;
    t.whole = bench_now() - t0;
    return counted == 1 && rows == 15;
}

// Runs a program to its end, its output thrown away; its wall time, or -1 when it did not
// end with `status`.
double RunProcess(const std::vector<std::string>& args, const std::string& dir, int status) {
    double t0 = bench_now();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(dir.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    double t = bench_now() - t0;
    return WIFEXITED(st) && WEXITSTATUS(st) == status ? t : -1;
}

std::string BinDir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string self(buf, size_t(n));
    return self.substr(0, self.rfind('/'));
}

void PrintRow(const char* what, const std::vector<double>& program,
              const std::vector<double>& bare) {
    double p = bench_median(program), b = bench_median(bare);
    std::printf("  %-34s %10.2f ms %10.2f ms %7.2f\n", what, p * 1e3, b * 1e3, p / b);
}

int Search(long rows) {
    std::string dir = bench_build_archive(rows);
    if (dir.empty() || !bench_start_program(dir, kWhere)) return 1;
    const int runs = rows >= 1000000 ? 7 : 11;
    std::vector<double> first, whole, bare_first, bare_whole;
    sqlite3* db = nullptr;
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
        Times bare;
        bool bare_first_now = run % 2 == 1;
        if (bare_first_now && !BareSearch(db, bare)) return 1;
        Times p = ProgramSearch();
        if (run == 0) {
            peak = bench_peak_kib();  // the program's own, before the bare side has run
            db = bench_open_bare(dir);
            if (!db || !bench_exec(db, "PRAGMA temp.secure_delete = OFF")) return 1;
        }
        if (!bare_first_now && !BareSearch(db, bare)) return 1;
        first.push_back(p.first_page);
        whole.push_back(p.whole);
        bare_first.push_back(bare.first_page);
        bare_whole.push_back(bare.whole);
    }
    std::printf("search to the first page over %d hits (medians of %d runs)\n",
                int(qz_query.hit_count), runs);
    std::printf("  %-34s %13s %13s %7s\n", "", "program", "bare", "ratio");
    PrintRow("first page", first, bare_first);
    PrintRow("whole run (with Esc and the drop)", whole, bare_whole);
    std::printf("  peak memory of the program         %10ld KiB\n", peak);
    sqlite3_close(db);
    sql_close_database();

    // The start, on the same archive.
    std::string bin = BinDir();
    std::string keys = dir + "/../no.keys";
    std::FILE* f = std::fopen(keys.c_str(), "w");
    if (f) std::fclose(f);
    setenv("DBPATH", ".", 1);
    setenv("QZ_KEYS", keys.c_str(), 1);
    setenv("QZ_SCREEN", "/dev/null", 1);
    std::vector<double> start, bare_start;
    const int starts = 21;
    for (int run = 0; run < starts; ++run) {
        // The program stops with status 3 when it waits for a key and the script has none.
        double p = RunProcess({bin + "/QZI01QBE", "QZI01", "1", "JOHN", "SMITH"}, dir, 3);
        double b = RunProcess({bin + "/bench_bare_start", dir + "/tarvello.db"}, dir, 0);
        if (p < 0 || b < 0) {
            std::fprintf(stderr, "a start failed (program %.3f, bare %.3f)\n", p, b);
            return 1;
        }
        start.push_back(p);
        bare_start.push_back(b);
    }
    unsetenv("QZ_KEYS");
    unsetenv("QZ_SCREEN");
    std::printf("start to the query form (medians of %d runs)\n", starts);
    PrintRow("program against open and count", start, bare_start);
    bench_remove_archive(dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench_main(argc, argv, 16, Search); }
