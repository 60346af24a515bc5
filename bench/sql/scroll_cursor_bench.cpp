// Opens the hit list's scroll cursor over a hit table of a million rows (by default) and
// fetches random absolute positions, as paging through a large hit list does. Prints the
// time of each phase, fetched rows per second and the peak resident memory.
//
// The document table is loaded with SQLite directly (a loader's job, not the client's);
// everything after that goes through the SQL client exactly as the query module sends it.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "sql/sql.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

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
  sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA cache_size = -65536; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO qzi01 VALUES ('QZI01', 1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 3, 'QZ', ?4)", -1,
                     &ins, nullptr);
  std::mt19937 rng(7);
  for (long i = 0; i < rows; ++i) {
    char buf[64];
    sqlite3_bind_int64(ins, 1, static_cast<sqlite3_int64>(rng() % 100000000));
    std::snprintf(buf, sizeof buf, "CUSTOMER %06ld", i % 50000);
    sqlite3_bind_text(ins, 2, buf, -1, SQLITE_TRANSIENT);
    std::snprintf(buf, sizeof buf, "REF%07ld", i);
    sqlite3_bind_text(ins, 3, buf, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(ins, 4, 33000 + static_cast<int>(i % 3000));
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
  std::fprintf(stderr, "%s failed: %d %s\n", what, sql_comm_area.code, sql_comm_area.message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  long fetches = argc > 2 ? std::atol(argv[2]) : 200000;
  if (rows < 1 || fetches < 1) {
    std::fprintf(stderr, "usage: %s [rows] [fetches]\n", argv[0]);
    return 2;
  }
  char tmpl[] = "/tmp/qz_sql_bench_XXXXXX";
  if (!mkdtemp(tmpl)) return Fail("mkdtemp");
  std::filesystem::path dir = tmpl;
  setenv("DBPATH", dir.c_str(), 1);

  auto t0 = std::chrono::steady_clock::now();
  if (!Load((dir / "tarvello.db").string(), rows)) return Fail("load");
  std::printf("load %ld rows            %8.2f s\n", rows, Seconds(t0));

  int rc = 0;
  if (sql_execute_text(" database tarvello") != 0) return Fail("database");
  t0 = std::chrono::steady_clock::now();
  if (sql_prepare("hits", "select * from qzi01 where 1=1 AND qzi01.app_seq =      1 into temp HitTable") != 0 ||
      sql_execute_prepared("hits") != 0) {
    return Fail("select into temp");
  }
  std::printf("select into temp hittable %8.2f s\n", Seconds(t0));

  t0 = std::chrono::steady_clock::now();
  if (sql_declare_cursor("dcurs", " select rowid , * from hittable order by field01 , field04 desc", true) != 0 ||
      sql_open_cursor("dcurs") != 0) {
    return Fail("open cursor");
  }
  std::printf("open scroll cursor        %8.2f s\n", Seconds(t0));

  int32_t rowid, field04, od_date;
  int16_t app_seq, offset, pages;
  sql_decimal field01;
  char app[13], field02[51], field03[16], label[12], odir[9], ofile[9], type[3];
  sql_vars hit = {sql_integer(&rowid), sql_char(app, 12), sql_smallint(&app_seq), sql_dec(&field01),
                  sql_char(field02, 50), sql_char(field03, 15), sql_date(&field04), sql_char(label, 11),
                  sql_char(odir, 8), sql_char(ofile, 8), sql_smallint(&offset), sql_smallint(&pages),
                  sql_char(type, 2), sql_date(&od_date)};
  std::mt19937 rng(11);
  t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < fetches && rc == 0; ++i) {
    rc = sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, static_cast<int32_t>(rng() % rows) + 1, hit);
  }
  if (rc != 0) return Fail("fetch");
  double secs = Seconds(t0);
  std::printf("random absolute fetches   %8.2f s for %ld: %.0f rows/s\n", secs, fetches, fetches / secs);
  std::printf("peak resident memory      %8ld KiB\n", PeakKib());

  sql_close_cursor("dcurs");
  sql_close_database();
  std::filesystem::remove_all(dir);
  return 0;
}
