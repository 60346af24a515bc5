// Writes audit records on a fixture archive, one at a time as the programs do, and prints the
// time of one record three ways in the same run:
//   - the program's write: WriteAudit, through the SQL client (its own transaction, no disk
//     sync per commit);
//   - the bare work: the same row inserted by SQLite alone, prepared once, committed on its
//     own, with the same journal settings; the program's figure is given as a ratio to it;
//   - the same bare insert with a disk sync per commit, which is what each record cost while
//     every commit was synced.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive_builder.h"
#include "pc/pc.h"
#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsPerRecord(Clock::time_point since, int records) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count() / records;
}

// The bare insert of the audit row, `records` times, each committed on its own.
double BareInsert(const std::string& db_path, const char* synchronous, int records) {
    sqlite3* db = nullptr;
    if (sqlite3_open(db_path.c_str(), &db) != SQLITE_OK) return -1;
    std::string setup =
        std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = ") + synchronous;
    sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO audit_trail VALUES (7, '12/21/26', '11:48pm', 'VIEW', 'QZI01', "
                       "'QZI01.001/1001')",
                       -1, &ins, nullptr);
    auto start = Clock::now();
    for (int i = 0; i < records; ++i) {
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    double ms = MsPerRecord(start, records);
    sqlite3_finalize(ins);
    sqlite3_close(db);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int records = argc > 1 ? std::atoi(argv[1]) : 500;
    if (records < 1) records = 500;
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("qz_bench_audit_" + std::to_string(getpid()));
    fx_options opt;
    opt.dir = dir.string();
    opt.install_dir = QZ_INSTALL_DIR;
    std::string err;
    if (fx_build_archive(opt, err) != 0) {
        std::fprintf(stderr, "fixture: %s\n", err.c_str());
        return 1;
    }
    std::string db_path = (dir / "tarvello.db").string();
    setenv("DBPATH", dir.c_str(), 1);
    pc_reset();
    QzResetGlobals();
    if (sql_execute_text(" database tarvello") != 0) {
        std::fprintf(stderr, "%s\n", sql_comm_area.message.c_str());
        return 1;
    }
    auto start = Clock::now();
    for (int i = 0; i < records; ++i) WriteAudit(2, 4, 7, "QZI01", "QZI01.001/1001");
    double program = MsPerRecord(start, records);
    sql_close_database();

    double bare = BareInsert(db_path, "NORMAL", records);
    double synced = BareInsert(db_path, "FULL", records);
    std::printf("audit record, %d records\n", records);
    std::printf("  program (WriteAudit)              %8.4f ms   ratio to bare %.2f\n", program,
                program / bare);
    std::printf("  bare insert, own transaction      %8.4f ms\n", bare);
    std::printf("  bare insert, disk sync per commit %8.4f ms   (%.1f times the program's write)\n",
                synced, synced / program);
    fs::remove_all(dir);
    return 0;
}
