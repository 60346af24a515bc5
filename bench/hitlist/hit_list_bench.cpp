// Paging in the query hit list of QZI01QBE, inside one open list over 100,000 and over
// 1,000,000 hits: the work of each PgDn and of each End, against the bare SQLite work of
// a page, a keyed read of its 15 rows from a hit table of the same rows, read while the
// program waits for its next key (the two take turns key by key). Prints the medians of
// several lists (each the median of its keys) and their ratios, and the peak memory.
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
constexpr int kKeys = 200;  // PgDn presses, then as many End presses, in each list
constexpr int kRuns = 8;    // the first list only warms up

// The bare work of one page: 15 rows read by row id, every column.
double BarePage(sqlite3_stmt* by_id, int64_t first, int64_t rows) {
    double t0 = bench_now();
    for (int64_t i = 0; i < 15; ++i) {
        sqlite3_bind_int64(by_id, 1, (first + i) % rows + 1);
        bench_read_rows(by_id);
        sqlite3_reset(by_id);
    }
    return bench_now() - t0;
}

int Run(long rows) {
    std::string dir = bench_build_archive(rows);
    if (dir.empty() || !bench_start_program(dir, kWhere)) return 1;
    if (!fgl_call<int32_t>(SelectHits)) {
        std::fprintf(stderr, "the search found too few hits\n");
        return 1;
    }
    const int64_t hits = qz_query.hit_count;

    std::vector<double> first_pages, pgdn, end, bare;
    long peak = 0;
    sqlite3* db = nullptr;
    sqlite3_stmt* by_id = nullptr;
    for (int run = 0; run < kRuns; ++run) {
        // From the second list on, a bare page is read while the program waits for each key.
        std::vector<double> pages;
        int64_t next_page = 1;
        auto bare_page = [&] {
            if (by_id) pages.push_back(BarePage(by_id, next_page++ * 15, hits));
        };
        std::vector<uint16_t> keys(kKeys, bench_key_pgdn);
        keys.insert(keys.end(), kKeys, bench_key_end);
        bench_key_clock clock(keys, bare_page);
        pc_set_display(&clock);
        double t0 = bench_now();
        fgl_call_void(HitList);
        pc_set_display(nullptr);
        first_pages.push_back(clock.asked.at(0) - t0);
        pgdn.push_back(clock.median_key(0, kKeys));
        end.push_back(clock.median_key(kKeys, 2 * kKeys));
        if (run == 0) {
            // The program's own peak, before the bare side builds its copy of the hits.
            peak = bench_peak_kib();
            db = bench_open_bare(dir);
            std::string copy = std::string(
                                   "PRAGMA temp.secure_delete = OFF;"
                                   " CREATE TEMP TABLE hittable AS SELECT * FROM qzi01 WHERE ") +
                               kWhere + " AND qzi01.app_seq = 1";
            if (!db || !bench_exec(db, copy.c_str()) ||
                sqlite3_prepare_v2(db, "SELECT rowid, * FROM hittable WHERE rowid = ?1", -1, &by_id,
                                   nullptr) != SQLITE_OK) {
                return 1;
            }
            first_pages.pop_back();  // the first list only warmed up and measured memory
            pgdn.pop_back();
            end.pop_back();
            continue;
        }
        bare.push_back(bench_median(pages));
    }
    double b = bench_median(bare);
    std::printf(
        "hit list over %lld hits (medians of %d lists of %d PgDn and %d End, a bare page read "
        "between keys)\n",
        (long long)hits, kRuns - 1, kKeys, kKeys);
    std::printf("  first page of the list        %9.2f ms\n", bench_median(first_pages) * 1e3);
    std::printf("  bare keyed read of 15 rows    %9.4f ms\n", b * 1e3);
    std::printf("  per PgDn                      %9.4f ms  %5.2f x bare\n",
                bench_median(pgdn) * 1e3, bench_median(pgdn) / b);
    std::printf("  per End                       %9.4f ms  %5.2f x bare\n", bench_median(end) * 1e3,
                bench_median(end) / b);
    std::printf("  peak memory of the program    %9ld KiB\n", peak);

    sqlite3_finalize(by_id);
    sqlite3_close(db);
    sql_execute_text(" drop table hittable");
    sql_close_database();
    bench_remove_archive(dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench_main(argc, argv, 3100, Run); }
