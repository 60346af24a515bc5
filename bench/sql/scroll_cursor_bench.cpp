// Opens the hit list's scroll cursor over a hit table of a million rows (by default) and
// fetches random absolute positions, as paging through a large hit list does. Beside each,
// the bare SQLite work on a plain connection with the same hit table: the row ids sorted in
// the cursor's order, and rows read by id. Prints the medians and their ratios, and the peak
// resident memory.
//
// The document table is loaded with SQLite directly (a loader's job, not the client's);
// everything after that goes through the SQL client exactly as the query module sends it.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sql/sql.h"

namespace {

// Takes the vector by value, so sorting leaves the caller's samples in run order. Five samples
// give v[2], the third smallest; an even count gives the upper of the two middle values. It needs
// at least one sample.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// ru_maxrss is a high-water mark, in KiB on Linux, and never falls, so the moment of the call
// decides what is counted. RUSAGE_SELF leaves child processes out.
long PeakKib() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

bool Load(const std::string& path, long rows) {
    std::ifstream in(std::string(QZ_SOURCE_DIR) + "/install/db/schema.sql");
    std::stringstream schema;
    schema << in.rdbuf();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    char* err = nullptr;
    if (sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "schema: %s\n", err);
        return false;
    }
    // One transaction around all the inserts spares a commit per row. The negative cache_size is
    // in KiB, so this is a 64 MiB page cache.
    sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA cache_size = -65536; BEGIN", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    // ?4 stands twice, so one bound day fills both date columns. The sequence is the constant 1,
    // which makes the later criterion app_seq = 1 match every row loaded.
    sqlite3_prepare_v2(
        db, "INSERT INTO qzi01 VALUES ('QZI01', 1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 3, 'QZ', ?4)",
        -1, &ins, nullptr);
    // The fixed seed gives the same table for the same row count, so runs can be compared.
    std::mt19937 rng(7);
    for (long i = 0; i < rows; ++i) {
        char buf[64];
        sqlite3_bind_int64(ins, 1, static_cast<sqlite3_int64>(rng() % 100000000));
        std::snprintf(buf, sizeof buf, "CUSTOMER %06ld", i % 50000);
        // SQLITE_TRANSIENT makes SQLite copy the text at once; buf is overwritten for the next
        // column before the row is stepped.
        sqlite3_bind_text(ins, 2, buf, -1, SQLITE_TRANSIENT);
        std::snprintf(buf, sizeof buf, "REF%07ld", i);
        sqlite3_bind_text(ins, 3, buf, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 4, 33000 + static_cast<int>(i % 3000));
        // The names derive from the row number: row 1234567 gets ARCH0012VOL, D01234, F23456 and
        // offset 8. Ten consecutive rows share one file name, with offsets 1 to 10.
        std::snprintf(buf, sizeof buf, "ARCH%04ldVOL", i / 100000);
        sqlite3_bind_text(ins, 5, buf, -1, SQLITE_TRANSIENT);
        std::snprintf(buf, sizeof buf, "D%05ld", i / 1000 % 100000);
        sqlite3_bind_text(ins, 6, buf, -1, SQLITE_TRANSIENT);
        std::snprintf(buf, sizeof buf, "F%05ld", i / 10 % 100000);
        sqlite3_bind_text(ins, 7, buf, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 8, static_cast<int>(i % 10) + 1);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

int Fail(const char* what) {
    std::fprintf(stderr, "%s failed: %d %s\n", what, sql_comm_area.code,
                 sql_comm_area.message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // atol gives 0 for text that is no number, so such an argument ends at the usage message too.
    long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    long fetches = argc > 2 ? std::atol(argv[2]) : 200000;
    if (rows < 1 || fetches < 1) {
        std::fprintf(stderr, "usage: %s [rows] [fetches]\n", argv[0]);
        return 2;
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/qz_sql_bench_XXXXXX";
    if (!mkdtemp(tmpl)) return Fail("mkdtemp");
    std::filesystem::path dir = tmpl;
    setenv("DBPATH", dir.c_str(), 1);

    auto t0 = std::chrono::steady_clock::now();
    // In a child process, so that the loader's memory does not count.
    pid_t pid = fork();
    // _exit passes Load's result on as the exit status without running the exit handlers or
    // flushing the stdio buffers inherited from the parent.
    if (pid == 0) _exit(Load((dir / "tarvello.db").string(), rows) ? 0 : 1);
    int status = 0;
    // The failed fork is tested first, so waitpid never gets -1, which would mean any child. A
    // loader killed by a signal fails at WIFEXITED.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return Fail("load");
    }
    std::printf("load %ld rows            %8.2f s\n", rows, Seconds(t0));

    if (sql_execute_text(" database tarvello") != 0) return Fail("database");
    if (sql_prepare(
            "hits",
            "select * from qzi01 where 1=1 AND qzi01.app_seq =      1 into temp HitTable") != 0 ||
        sql_execute_prepared("hits") != 0) {
        return Fail("select into temp");
    }
    // The bare side: the same hit table on a plain connection.
    sqlite3* db = nullptr;
    sqlite3_stmt* order = nullptr;
    sqlite3_stmt* by_id = nullptr;
    // A temp table is visible only to the connection that made it, so the bare side needs its own
    // copy.
    if (sqlite3_open((dir / "tarvello.db").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TEMP TABLE hittable AS SELECT * FROM qzi01 WHERE app_seq = 1",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT rowid FROM hittable ORDER BY field01, field04 DESC", -1,
                           &order, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT rowid, * FROM hittable WHERE rowid = ?1", -1, &by_id,
                           nullptr) != SQLITE_OK) {
        return Fail("bare hit table");
    }
    if (sql_declare_cursor("dcurs",
                           " select rowid , * from hittable order by field01 , field04 desc",
                           true) != 0) {
        return Fail("declare cursor");
    }

    int32_t rowid, field04, od_date;
    int16_t app_seq, offset, pages;
    sql_decimal field01;
    // Each array is one byte longer than the length given to sql_char below.
    char app[13], field02[51], field03[16], label[12], odir[9], ofile[9], type[3];
    // The variables stand in the order of the cursor's select list: rowid first, then the thirteen
    // columns of qzi01.
    sql_vars hit = {sql_integer(&rowid), sql_char(app, 12),     sql_smallint(&app_seq),
                    sql_dec(&field01),   sql_char(field02, 50), sql_char(field03, 15),
                    sql_date(&field04),  sql_char(label, 11),   sql_char(odir, 8),
                    sql_char(ofile, 8),  sql_smallint(&offset), sql_smallint(&pages),
                    sql_char(type, 2),   sql_date(&od_date)};
    // Turn about, run after run: the cursor's OPEN against the bare sorted row ids, and random
    // absolute fetches against bare reads of random rows by id.
    const int runs = 5;
    // The added 1 keeps the batch at one fetch or more, so the divisions by it are sound: 200000
    // fetches give 40001 a run, 3 give 1.
    const long batch = fetches / runs + 1;
    std::vector<double> open, bare_open, fetch, bare_fetch;
    std::mt19937 rng(11);
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        if (sql_open_cursor("dcurs") != 0) return Fail("open cursor");
        open.push_back(Seconds(t0));
        t0 = std::chrono::steady_clock::now();
        int rc = 0;
        for (long i = 0; i < batch && rc == 0; ++i) {
            // Positions run from 1 to rows: with a million rows a draw of 0 fetches row 1 and
            // 999999 the last.
            rc = sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE,
                                  static_cast<int32_t>(rng() % rows) + 1, hit);
        }
        if (rc != 0) return Fail("fetch");
        fetch.push_back(Seconds(t0) / batch);
        // Read in the first run only, before the bare sort below can raise the mark.
        if (run == 0) peak = PeakKib();
        t0 = std::chrono::steady_clock::now();
        std::vector<int64_t> ids;
        while (sqlite3_step(order) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(order, 0));
        sqlite3_reset(order);
        bare_open.push_back(Seconds(t0));
        t0 = std::chrono::steady_clock::now();
        // Being volatile, the sink keeps the compiler from dropping the column reads as unused.
        volatile int64_t sink = 0;
        for (long i = 0; i < batch; ++i) {
            // CREATE TABLE AS numbers its rows from 1 without gaps, so each id drawn finds exactly
            // one row.
            sqlite3_bind_int64(by_id, 1, static_cast<sqlite3_int64>(rng() % rows) + 1);
            while (sqlite3_step(by_id) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(by_id); ++c) {
                    // Every column is read, so the bare side also pays for decoding the whole row.
                    if (sqlite3_column_type(by_id, c) == SQLITE_TEXT)
                        sink = sink + sqlite3_column_text(by_id, c)[0];
                    else
                        sink = sink + sqlite3_column_int64(by_id, c);
                }
            }
            // A stepped statement must be reset before it takes a new binding.
            sqlite3_reset(by_id);
        }
        bare_fetch.push_back(Seconds(t0) / batch);
    }
    // The ratios printed are client over bare, so above 1 the client is slower.
    double o = Median(open), bo = Median(bare_open), f = Median(fetch), bf = Median(bare_fetch);
    std::printf("open scroll cursor        %8.1f ms   bare sorted row ids %8.1f ms   %5.2f x\n",
                o * 1e3, bo * 1e3, o / bo);
    std::printf("random absolute fetch     %8.2f us   bare keyed read     %8.2f us   %5.2f x\n",
                f * 1e6, bf * 1e6, f / bf);
    std::printf("peak resident memory      %8ld KiB (before the bare side's first sort)\n", peak);

    // sqlite3_close refuses with SQLITE_BUSY while prepared statements remain, so both are
    // finalized first.
    sqlite3_finalize(order);
    sqlite3_finalize(by_id);
    sqlite3_close(db);
    sql_close_cursor("dcurs");
    sql_close_database();
    std::filesystem::remove_all(dir);
    return 0;
}
