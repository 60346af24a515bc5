// Runs the query hit list of QZI01QBE headless over a search of 100,000 hits (or the count
// given) and prints the time to the first page, the time per PgDn and per End, and the peak
// resident memory of the program.
//
// The keys go straight into the emulated keyboard: a list left at once with Esc gives the
// time to the first page (with the end steps); lists that page down with PgDn, or press End
// again and again, before Esc give the cost of each key. The archive is built
// in a child process, so its loader does not count towards the memory figure.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive_builder.h"
#include "dos/dos.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "front/hit_list.h"
#include "front/query_module.h"
#include "front/qzglobal.h"
#include "pc/pc.h"
#include "sql/sql.h"

namespace {

constexpr uint16_t kEsc = 0x011B;
constexpr uint16_t kPgDn = 0x5100;
constexpr uint16_t kEnd = 0x4F00;

long PeakKib() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

bool BuildArchive(const std::string& dir, long rows) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        fx_options opt;
        opt.dir = dir;
        opt.install_dir = QZ_INSTALL_DIR;
        opt.rows = rows;
        std::string err;
        int rc = fx_build_archive(opt, err);
        if (rc != 0) std::fprintf(stderr, "fixture: %s\n", err.c_str());
        _exit(rc == 0 ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

// One hit list over the search's hits with the keys given; its wall time in seconds.
double RunHitList(uint16_t key, int presses) {
    for (int i = 0; i < presses; ++i) pc_key_push(key);
    pc_key_push(kEsc);
    auto t0 = std::chrono::steady_clock::now();
    fgl_call_void(HitList);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    if (rows < 16) {
        std::fprintf(stderr, "usage: bench_hit_list [rows >= 16]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::string dir = fs::temp_directory_path() / ("qz_hit_list_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    if (!BuildArchive(dir, rows)) return 1;

    setenv("DBPATH", dir.c_str(), 1);
    setenv("DBDATE", "MDY2/", 1);
    setenv("QZ_D", "C", 1);
    if (dos_init((dir + "/qz-drives.conf").c_str()) != 0) {
        std::fprintf(stderr, "%s\n", dos_last_error());
        return 1;
    }
    QzResetGlobals();
    if (sql_execute_text(" database tarvello") != 0) {
        std::fprintf(stderr, "%s\n", sql_comm_area.message.c_str());
        return 1;
    }
    fgl_char_assign(qz_app.cur_application, 12, "QZI01");
    qz_app.cur_app_seq = 1;
    fgl_call_void(LoadFieldHeadings);
    fgl_char_assign(qz_query.where_clause, 200, "(qzi01.field01 >= 100000)");
    long before = PeakKib();
    auto t0 = std::chrono::steady_clock::now();
    fgl_call_void(SelectHits);
    double search = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // Each figure is the best of a few runs; a key's cost is the difference between lists
    // with few and with many presses, so the opening and closing of the list cancel out.
    auto best = [](uint16_t key, int presses) {
        double t = 1e9;
        for (int run = 0; run < 3; ++run) t = std::min(t, RunHitList(key, presses));
        return t;
    };
    const int few = 10, many = 410;
    double first = best(kEsc, 0);
    double per_pgdn = (best(kPgDn, many) - best(kPgDn, few)) / (many - few);
    double per_end = (best(kEnd, many) - best(kEnd, few)) / (many - few);

    std::printf("hit list over %d hits\n", int(qz_query.hit_count));
    std::printf("  search into the hit table    %8.1f ms\n", search * 1e3);
    std::printf("  first page (and Esc)         %8.2f ms\n", first * 1e3);
    std::printf("  per PgDn                     %8.3f ms\n", per_pgdn * 1e3);
    std::printf("  per End                      %8.3f ms\n", per_end * 1e3);
    std::printf("  peak memory                  %8ld KiB (%ld KiB before the search)\n", PeakKib(),
                before);

    sql_execute_text(" drop table hittable");
    sql_close_database();
    fs::remove_all(dir);
    return 0;
}
