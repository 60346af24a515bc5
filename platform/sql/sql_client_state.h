// The client's shared state and the helpers its parts use (internal to the client).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "sql/sql.h"
#include "sql/sql_row_order.h"
#include "sql/sql_text.h"
#include "sql/sql_translate.h"

// An open cursor is a snapshot taken at OPEN, kept in one of two ways:
//  - keyed: a query over one temporary table (the hit table) keeps only the row ids in
//    cursor order; a row is read by its id when it is fetched. Rows of the table that are
//    updated or deleted while the cursor is open are first copied, as they were, into a
//    kept table (by triggers that live as long as the cursor), and read from there;
//  - copied: any other query is run once into a temporary table numbered by position.
struct sql_cursor_state {
    std::string text;
    bool scroll = false;
    bool open = false;
    uint64_t serial = 0;  // numbers the cursor's temporary tables and triggers
    int64_t row_count = 0;
    int64_t position = 0;           // 0 before the first row, row_count + 1 after the last
    std::vector<int> scales;        // declared DECIMAL scale of each selected column
    sqlite3_stmt* fetch = nullptr;  // reads one row: by position (copied) or by row id (keyed)
    // Keyed cursors only.
    bool keyed = false;
    std::string source;                  // the temporary table the rows are read from
    std::vector<int64_t> rowids;         // its row ids in cursor order
    sqlite3_stmt* fetch_kept = nullptr;  // reads one row, by id, from the kept table
    int64_t changes_at_open = 0;         // the connection's change count once the cursor was open
    bool all_kept = false;               // every row is in the kept table
};

struct sql_cached_statement;

// One instance: the open database with its cursors and prepared statements.
struct sql_client_state {
    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, sql_cursor_state> cursors;  // by lower-case name
    std::map<std::string, std::string> prepared;      // by lower-case name
    // Statements translated and kept prepared, by their text (sql_statement_cache.h).
    std::unordered_map<std::string, std::unique_ptr<sql_cached_statement>> statements;
    std::set<std::string> checked_tables;  // tables of the file whose column checks are installed
    int busy_ms = 5000;
    void (*progress_hook)() = nullptr;  // called while long statements run
    uint64_t snapshot_serial = 0;
    bool in_work = false;  // between BEGIN WORK and COMMIT / ROLLBACK WORK
    // The client's own fixed texts (BEGIN IMMEDIATE, COMMIT, SAVEPOINT, the look for a
    // table's SERIAL column ...), each prepared once on the connection: every write starts
    // and ends with two of them.
    std::unordered_map<std::string, sqlite3_stmt*> control;
    bool in_snapshot = false;      // between sql_begin_snapshot and its end
    sql_row_keys_target row_keys;  // the user data of the connection's qz_row_keys
};
extern sql_client_state sql_client;

// The kept statement of one of the client's own fixed texts, prepared at its first use and
// finalized when the database closes; the caller resets it after its run. SQLITE_OK, or
// the failure of the prepare (*out null).
int sql_kept_internal(const char* text, sqlite3_stmt** out);

// What a failed statement was doing, for the lock codes.
enum sql_operation { SQL_OP_READ, SQL_OP_INSERT, SQL_OP_UPDATE, SQL_OP_DELETE, SQL_OP_TABLE };
sql_operation sql_operation_of(sql_statement_kind kind);

// Result reporting: every API call ends in one of these, which fill sql_comm_area.
int32_t sql_set_result(int32_t code, const std::string& message = std::string());
// The same with the code's own text and, in brackets, what it concerns: "... (cursor c)".
int32_t sql_set_error(int32_t code, const std::string& detail);
// Every call starts with errd cleared: its figures belong to the last statement only.
void sql_clear_errd();
// Maps the connection's last SQLite error (rc from prepare or step) to our code.
int32_t sql_engine_error(int rc, sql_operation op);
// Prepares exactly one statement; *out is null unless the result is 0. A failure that is no
// lock is a fault of the statement text (-201), as is text after the first statement.
int32_t sql_prepare_one(const std::string& sql, sqlite3_stmt** out, sql_operation op);

// Opening and closing (sql_database.cpp).
int32_t sql_open_database(const std::string& name);

// Keyed cursors (sql_keyed_cursor.cpp). sql_keyed_open returns 1 when the query is not of
// the keyed kind (nothing is left behind), else 0 or a negative code.
int32_t sql_keyed_open(sql_cursor_state& c, const std::string& select, const sql_vars& inputs);
// Reads the row at `position` (1 .. row_count); SQLITE_ROW with the row on *row, which the
// caller resets after use, else SQLITE_DONE or an engine error.
int sql_keyed_step(sql_cursor_state& c, int64_t position, sqlite3_stmt** row);
void sql_keyed_release(sql_cursor_state& c);
// Before `table` is dropped or all its rows change: the keyed cursors over it take every
// row into their kept tables and read only from there.
int32_t sql_keyed_keep_all(const std::string& table);

// Values (sql_values.cpp). Both return 0 or a negative code with the message set.
int32_t sql_bind_inputs(sqlite3_stmt* stmt, const sql_vars& inputs);
// Converts each column of the statement's current row once, straight into its variable.
// `scales`: the declared DECIMAL scale of each column, -1 where there is none.
int32_t sql_store_outputs(sqlite3_stmt* stmt, const sql_vars& outputs,
                          const std::vector<int>& scales);
// The same from values kept after the statement moved on (protected copies).
int32_t sql_store_values(const std::vector<sqlite3_value*>& values, const sql_vars& outputs,
                         const std::vector<int>& scales);
std::vector<int> sql_column_scales(sqlite3_stmt* stmt);

// Installs the column checks (CHAR widths, SMALLINT and INTEGER ranges, DECIMAL precision)
// of a table of the database file before the connection first writes it; an unknown name
// installs them for every table. Outside any transaction, so that a failing write cannot
// take them away again.
void sql_ensure_column_checks(const std::string& table);

// Is `table` a temporary table of this connection? (Names compare without regard to case.)
bool sql_is_temp_table(const std::string& table);
// Is `table` a table or view of the database file?
bool sql_is_main_table(const std::string& table);

// BEGIN, COMMIT and ROLLBACK WORK (sql_database.cpp).
int32_t sql_transaction_statement(sql_statement_kind kind);

// Ends a read snapshot that is open (its changes to temporary tables are kept).
void sql_end_snapshot_if_open();

// Unit helpers used by sql_as_one_unit.
int32_t sql_begin_unit(bool writes_main, sql_operation op);
int32_t sql_end_unit(bool writes_main, bool ok);

// Runs `body` as one unit: its own IMMEDIATE transaction when it writes the database
// file, a savepoint when it writes only temporary tables or a transaction is open. An
// error undoes all of it.
template <class Body>
int32_t sql_as_one_unit(bool writes_main, sql_operation op, Body body) {
    int32_t rc = sql_begin_unit(writes_main, op);
    if (rc != 0) return rc;
    rc = body();
    int32_t end = sql_end_unit(writes_main, rc >= 0);
    return rc >= 0 && end < 0 ? end : rc;
}

#include "sql/sql_statement_cache.h"
