// Opening the database: finding the file through DBPATH, WAL mode and the busy timeout,
// the MATCHES function, the catalogue views, and the column checks that SQLite itself
// would not make (CHAR widths, SMALLINT and INTEGER ranges, DECIMAL precision).
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "sql/sql_client_state.h"
#include "sql/sql_matches.h"
#include "sql/sql_row_order.h"

sql_client_state sql_client;

namespace {

bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsEmptyFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size == 0;
}

// A database name is one plain name component: no path can be smuggled in through it.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    return true;
}

// match(pattern, value [, escape]): SQLite calls it for "value MATCH pattern".
void MatchFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char escape = '\\';
    if (argc == 3) {
        const unsigned char* e = sqlite3_value_text(argv[2]);
        if (!e || sqlite3_value_bytes(argv[2]) != 1) {
            sqlite3_result_error(ctx, "the ESCAPE character must be a single character", -1);
            return;
        }
        escape = static_cast<char>(e[0]);
    }
    const char* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    int pn = sqlite3_value_bytes(argv[0]);
    const char* value = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    int vn = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(
        ctx, sql_matches(value, static_cast<size_t>(vn), pattern, static_cast<size_t>(pn), escape));
}

struct DeclaredType {
    enum { OTHER, CHAR, SMALLINT, INTEGER, SERIAL, DATE, DECIMAL } kind = OTHER;
    int length = 0;     // CHAR(n)
    int precision = 0;  // DECIMAL(p,s)
    int scale = 0;
};

DeclaredType ParseType(const char* text) {
    DeclaredType t;
    std::string s = sql_lower(text ? text : "");
    auto arg = [&](size_t which) {
        size_t open = s.find('(');
        if (open == std::string::npos) return -1;
        const char* p = s.c_str() + open + 1;
        for (size_t k = 0; k < which; ++k) {
            p = std::strchr(p, ',');
            if (!p) return -1;
            ++p;
        }
        return std::atoi(p);
    };
    if (s.rfind("char", 0) == 0 || s.rfind("character", 0) == 0) {
        t.kind = DeclaredType::CHAR;
        t.length = arg(0) > 0 ? arg(0) : 1;
    } else if (s == "smallint") {
        t.kind = DeclaredType::SMALLINT;
    } else if (s == "integer" || s == "int") {
        t.kind = DeclaredType::INTEGER;
    } else if (s == "serial") {
        t.kind = DeclaredType::SERIAL;
    } else if (s == "date") {
        t.kind = DeclaredType::DATE;
    } else if (s.rfind("decimal", 0) == 0 || s.rfind("numeric", 0) == 0) {
        t.kind = DeclaredType::DECIMAL;
        t.precision = arg(0) > 0 ? arg(0) : 16;
        t.scale = arg(1) >= 0 ? arg(1) : 0;
    }
    return t;
}

// The catalogue's type code and length, as the INFORMIX catalogue gives them.
void ColtypeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DeclaredType t = ParseType(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    static const int codes[] = {0, 0, 1, 2, 6, 7, 5};
    int code = codes[t.kind];
    if (sqlite3_value_int(argv[1])) code += 256;
    sqlite3_result_int(ctx, code);
}

void CollengthFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DeclaredType t = ParseType(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    int len = 0;
    switch (t.kind) {
    case DeclaredType::CHAR: len = t.length; break;
    case DeclaredType::SMALLINT: len = 2; break;
    case DeclaredType::INTEGER:
    case DeclaredType::SERIAL:
    case DeclaredType::DATE: len = 4; break;
    case DeclaredType::DECIMAL: len = t.precision * 256 + t.scale; break;
    default: break;
    }
    sqlite3_result_int(ctx, len);
}

int ProgressCallback(void*) {
    if (sql_client.progress_hook) sql_client.progress_hook();
    return 0;  // never interrupts the statement
}

// Every 20,000 virtual-machine steps: often enough for a 50 ms screen refresh, rare
// enough to cost nothing measurable.
void InstallProgressHook() {
    sqlite3_progress_handler(sql_client.db, sql_client.progress_hook ? 20000 : 0,
                             sql_client.progress_hook ? ProgressCallback : nullptr, nullptr);
}

bool Exec(const std::string& sql) {
    return sqlite3_exec(sql_client.db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first statements on a new connection: while another program is switching the
// same file to WAL or recovering its log, SQLite answers "busy" here without waiting in
// the busy handler. Such an answer is waited out (up to the busy timeout), so that two
// programs started at the same moment both open the database.
bool ExecWaitingOutBusy(const std::string& sql) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        int rc = sqlite3_exec(sql_client.db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        int primary = rc & 0xFF;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) return false;
        auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= std::chrono::milliseconds(sql_client.busy_ms)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The check expression of one column, or "" when SQLite's own storage is enough.
std::string ColumnCheck(const std::string& col, const DeclaredType& t) {
    std::string c = "NEW." + sql_quoted_name(col);
    auto raise = [&](int32_t code) {
        return " THEN RAISE(ABORT, " + sql_literal("qz:" + std::to_string(code) + ":" + col) + ")";
    };
    std::string numeric_text =
        " WHEN typeof(" + c + ") IN ('text','blob')" + raise(SQL_ERR_NOT_NUMERIC);
    switch (t.kind) {
    case DeclaredType::CHAR:
        return " WHEN length(CAST(" + c + " AS BLOB)) > " + std::to_string(t.length) +
               raise(SQL_ERR_CHAR_TOO_LONG);
    case DeclaredType::SMALLINT:
        return numeric_text + " WHEN " + c + " NOT BETWEEN -32767 AND 32767" +
               raise(SQL_ERR_SMALLINT_RANGE);
    case DeclaredType::INTEGER:
    case DeclaredType::SERIAL:
    case DeclaredType::DATE:
        return numeric_text + " WHEN " + c + " NOT BETWEEN -2147483647 AND 2147483647" +
               raise(SQL_ERR_INTEGER_RANGE);
    case DeclaredType::DECIMAL: {
        std::string limit = "1e" + std::to_string(t.precision - t.scale);
        return numeric_text + " WHEN abs(round(" + c + ", " + std::to_string(t.scale) +
               ")) >= " + limit + raise(SQL_ERR_DECIMAL_RANGE);
    }
    default: return "";
    }
}

// The check triggers of one table of the database file: temporary, so they live with this
// connection only and leave the file untouched.
void InstallColumnChecks(const std::string& table) {
    std::string checks;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(sql_client.db, "SELECT name, type FROM pragma_table_info(?1, 'main')",
                           -1, &st, nullptr) != SQLITE_OK) {
        return;
    }
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string col = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        checks +=
            ColumnCheck(col, ParseType(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    }
    sqlite3_finalize(st);
    if (checks.empty()) return;
    for (const char* event : {"INSERT", "UPDATE"}) {
        std::string name = "qz_check_" + sql_lower(event) + "_" + table;
        Exec("CREATE TEMP TRIGGER IF NOT EXISTS " + sql_quoted_name(name) + " BEFORE " + event +
             " ON main." + sql_quoted_name(table) + " BEGIN SELECT CASE" + checks + " END; END");
    }
}

// The tables of the database file, by lower-case name.
std::vector<std::string> MainTables() {
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(
            sql_client.db,
            "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'",
            -1, &st, nullptr) != SQLITE_OK) {
        return tables;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        tables.push_back(sql_lower(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    }
    sqlite3_finalize(st);
    return tables;
}

void InstallCatalogue() {
    Exec(
        "CREATE TEMP VIEW systables AS SELECT m.name AS tabname, m.rowid + 99 AS tabid, 'T' AS "
        "tabtype,"
        " (SELECT count(*) FROM pragma_table_info(m.name)) AS ncols"
        " FROM main.sqlite_master m WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'");
    Exec(
        "CREATE TEMP VIEW syscolumns AS SELECT p.name AS colname, m.rowid + 99 AS tabid, p.cid + 1 "
        "AS colno,"
        " qz_coltype(p.type, p.\"notnull\") AS coltype, qz_collength(p.type) AS collength"
        " FROM main.sqlite_master m, pragma_table_info(m.name) p"
        " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'");
}

}  // namespace

int32_t sql_open_database(const std::string& name) {
    sql_close_database();
    if (!IsPlainName(name)) {
        return sql_set_result(SQL_ERR_NO_DATABASE,
                              "Database name \"" + name + "\" is not a plain name.");
    }
    std::string dbpath = std::getenv("DBPATH") ? std::getenv("DBPATH") : "";
    if (dbpath.empty()) dbpath = ".";
    std::string found, looked;
    size_t start = 0;
    while (start <= dbpath.size() && found.empty()) {
        size_t colon = dbpath.find(':', start);
        std::string dir =
            dbpath.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + name + ".db";
        if (IsFile(candidate)) found = candidate;
        looked += (looked.empty() ? "" : ", ") + dir;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (found.empty()) {
        return sql_set_result(SQL_ERR_NO_DATABASE, "Database " + name + " not found: no " + name +
                                                       ".db in " + looked + " (DBPATH).");
    }
    // SQLite would take an empty file for a new database and write one into it.
    if (IsEmptyFile(found)) {
        return sql_set_result(SQL_ERR_NO_DATABASE,
                              "Database " + found + " is empty: an empty file is no database.");
    }
    sqlite3* db = nullptr;
    // One thread uses the connection: no mutex around each engine call (a fetch makes dozens).
    int rc =
        sqlite3_open_v2(found.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return sql_set_result(SQL_ERR_NO_DATABASE,
                              "Database " + found + " cannot be opened (" + msg + ").");
    }
    sql_client.db = db;
    sql_client.path = found;
    sqlite3_busy_timeout(db, sql_client.busy_ms);
    sqlite3_extended_result_codes(db, 1);
    InstallProgressHook();
    // A file that is not a database fails here, at the first read.
    // Each write (an audit record, a note) stays its own transaction, committed and seen by
    // every other program at once, and no failure or kill of a program loses it. What
    // "NORMAL" leaves out is the disk sync of every commit: the log is synced at each
    // checkpoint and when the last program closes the database, so a power cut can lose the
    // records of its last moments but never damage the database. That is what the audit
    // trail needs, at a tenth of the cost of a sync per record.
    if (!ExecWaitingOutBusy("PRAGMA journal_mode = WAL") ||
        !ExecWaitingOutBusy("PRAGMA synchronous = NORMAL") ||
        !ExecWaitingOutBusy("SELECT count(*) FROM main.sqlite_master")) {
        std::string msg = sqlite3_errmsg(db);
        sql_close_database();
        return sql_set_result(SQL_ERR_NO_DATABASE,
                              "Database " + found + " cannot be used (" + msg + ").");
    }
    sqlite3_create_function(db, "match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            MatchFunction, nullptr, nullptr);
    sqlite3_create_function(db, "match", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            MatchFunction, nullptr, nullptr);
    sqlite3_create_function(db, "qz_coltype", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            ColtypeFunction, nullptr, nullptr);
    sql_register_row_keys(db, &sql_client.row_keys);
    sqlite3_create_function(db, "qz_collength", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            CollengthFunction, nullptr, nullptr);
    // Temporary tables (the hit table and cursor snapshots) live in a file, so memory stays
    // flat however many hits there are, and are dropped without overwriting their pages.
    Exec("PRAGMA temp_store = FILE");
    InstallCatalogue();
    Exec("PRAGMA temp.secure_delete = OFF");
    return sql_set_result(SQL_OK);
}

void sql_close_database() {
    for (auto& [name, c] : sql_client.cursors) {
        for (sqlite3_stmt** st : {&c.fetch, &c.fetch_kept}) {
            if (*st) sqlite3_finalize(*st);
            *st = nullptr;
        }
    }
    sql_client.cursors.clear();
    sql_client.prepared.clear();
    sql_statement_cache_clear();
    for (auto& [text, st] : sql_client.control) sqlite3_finalize(st);
    sql_client.control.clear();
    sql_client.checked_tables.clear();
    sql_client.in_work = false;
    sql_client.in_snapshot = false;
    if (sql_client.db) sqlite3_close_v2(sql_client.db);
    sql_client.db = nullptr;
    sql_client.path.clear();
}

void sql_set_progress_hook(void (*hook)()) {
    sql_client.progress_hook = hook;
    if (sql_client.db) InstallProgressHook();
}

void sql_set_busy_timeout(int milliseconds) {
    sql_client.busy_ms = milliseconds < 0 ? 0 : milliseconds;
    if (sql_client.db) sqlite3_busy_timeout(sql_client.db, sql_client.busy_ms);
}

namespace {

// Does the catalogue `query` (one "?1" for the name) find `table`?
bool CatalogueHas(const char* query, const std::string& table) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(sql_client.db, query, -1, &st, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

}  // namespace

void sql_ensure_column_checks(const std::string& table) {
    std::string name = sql_lower(table);
    if (sql_client.checked_tables.count(name)) return;
    // Checks made inside a transaction go again with its rollback: they are only counted as
    // installed outside one (inside, installing again finds them there and does nothing).
    bool lasting = sqlite3_get_autocommit(sql_client.db) != 0;
    std::vector<std::string> tables = MainTables();
    bool known = std::find(tables.begin(), tables.end(), name) != tables.end();
    // A table the catalogue does not know by that name: every table is checked, to be sure.
    for (const std::string& t : known ? std::vector<std::string>{name} : tables) {
        if (sql_client.checked_tables.count(t)) continue;
        InstallColumnChecks(t);
        if (lasting) sql_client.checked_tables.insert(t);
    }
    if (!known && lasting) sql_client.checked_tables.insert(name);
}

bool sql_is_temp_table(const std::string& table) {
    return CatalogueHas(
        "SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
        table);
}

bool sql_is_main_table(const std::string& table) {
    return CatalogueHas(
        "SELECT 1 FROM main.sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE "
        "NOCASE",
        table);
}

int sql_kept_internal(const char* text, sqlite3_stmt** out) {
    sqlite3_stmt*& st = sql_client.control[text];
    if (!st) {
        int rc = sqlite3_prepare_v2(sql_client.db, text, -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
            *out = nullptr;
            return rc;
        }
    }
    *out = st;
    return SQLITE_OK;
}

namespace {

// Runs one of the client's own transaction texts (no inputs, no rows) through its kept
// statement; the SQLite result, with the connection's error message set on failure.
int ExecKept(const char* text) {
    sqlite3_stmt* st = nullptr;
    if (int rc = sql_kept_internal(text, &st); rc != SQLITE_OK) return rc;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        sqlite3_reset(st);
        return SQLITE_OK;
    }
    // The reset reports the same failure again and leaves its message with the connection.
    sqlite3_reset(st);
    return rc;
}

}  // namespace

int32_t sql_transaction_statement(sql_statement_kind kind) {
    if (kind == SQL_KIND_BEGIN_WORK) {
        if (sql_client.in_work) return sql_set_result(SQL_ERR_IN_TRANSACTION);
        sql_end_snapshot_if_open();
        // IMMEDIATE for the same reason as a single statement's unit: the transaction reads
        // the newest data and waits for the lock at its start, never failing later on a stale
        // snapshot when it comes to write.
        int rc = ExecKept("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return sql_engine_error(rc, SQL_OP_TABLE);
        sql_client.in_work = true;
        return sql_set_result(SQL_OK);
    }
    if (!sql_client.in_work) return sql_set_result(SQL_ERR_NOT_IN_TRANSACTION);
    sql_client.in_work = false;
    // The engine itself may have rolled the transaction back after a severe error.
    if (sqlite3_get_autocommit(sql_client.db)) {
        return kind == SQL_KIND_ROLLBACK_WORK
                   ? sql_set_result(SQL_OK)
                   : sql_set_result(SQL_ERR_ENGINE,
                                    "The transaction was already rolled back by the engine.");
    }
    const char* end = kind == SQL_KIND_COMMIT_WORK ? "COMMIT" : "ROLLBACK";
    int rc = ExecKept(end);
    if (rc != SQLITE_OK) {
        int32_t code = sql_engine_error(rc, SQL_OP_TABLE);
        // A commit that cannot finish leaves nothing half-done behind.
        if (!sqlite3_get_autocommit(sql_client.db)) ExecKept("ROLLBACK");
        return code;
    }
    return sql_set_result(SQL_OK);
}

int32_t sql_begin_unit(bool writes_main, sql_operation op) {
    // Taking the write lock first (IMMEDIATE) means the statement reads the newest data and
    // waits in the busy handler instead of failing on a stale snapshot. Inside a transaction
    // the lock is held already, and the statement is a savepoint within it.
    if (sql_client.in_work) writes_main = false;
    // A write to the database file needs the newest data and the write lock: the read
    // snapshot ends first.
    if (writes_main) sql_end_snapshot_if_open();
    const char* begin = writes_main ? "BEGIN IMMEDIATE" : "SAVEPOINT qz_unit";
    int rc = ExecKept(begin);
    if (rc != SQLITE_OK) return sql_engine_error(rc, op);
    return 0;
}

int32_t sql_end_unit(bool writes_main, bool ok) {
    if (sql_client.in_work) writes_main = false;
    const char* end = writes_main ? (ok ? "COMMIT" : "ROLLBACK")
                                  : (ok ? "RELEASE qz_unit" : "ROLLBACK TO qz_unit");
    int rc = ExecKept(end);
    if (!writes_main && !ok) ExecKept("RELEASE qz_unit");
    if (ok && rc != SQLITE_OK) {
        int32_t code = sql_engine_error(rc, SQL_OP_TABLE);
        ExecKept(writes_main ? "ROLLBACK" : "ROLLBACK TO qz_unit");
        if (!writes_main) ExecKept("RELEASE qz_unit");
        return code;
    }
    return 0;
}

bool sql_locked_out(int32_t rc) { return rc < 0 && sql_comm_area.errd[1] == SQL_ISAM_LOCK_TIMEOUT; }

int32_t sql_begin_snapshot() {
    if (!sql_client.db) return sql_set_result(SQL_ERR_NOT_SELECTED);
    // A transaction reads one state of the database already.
    if (sql_client.in_work || sql_client.in_snapshot || !sqlite3_get_autocommit(sql_client.db))
        return sql_set_result(SQL_OK);
    int rc = sqlite3_exec(sql_client.db, "BEGIN DEFERRED", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sql_engine_error(rc, SQL_OP_READ);
    // The snapshot is taken by the first read, made here so that it is the state of now.
    rc = sqlite3_exec(sql_client.db, "SELECT count(*) FROM main.sqlite_master", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) {
        int32_t code = sql_engine_error(rc, SQL_OP_READ);
        if (!sqlite3_get_autocommit(sql_client.db))
            sqlite3_exec(sql_client.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return code;
    }
    sql_client.in_snapshot = true;
    return sql_set_result(SQL_OK);
}

void sql_end_snapshot_if_open() {
    if (!sql_client.in_snapshot) return;
    sql_client.in_snapshot = false;
    if (!sql_client.db || sqlite3_get_autocommit(sql_client.db)) return;
    // Nothing of the database file was written inside; only temporary tables may have been.
    if (sqlite3_exec(sql_client.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(sql_client.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

int32_t sql_end_snapshot() {
    sql_end_snapshot_if_open();
    return sql_set_result(SQL_OK);
}
