// The client's shared state and the helpers its parts use (internal to the client).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sql/sql.h"
#include "sql/sql_text.h"
#include "sql/sql_translate.h"

struct sql_cursor_state {
  std::string text;
  bool scroll = false;
  bool open = false;
  std::string snapshot;              // temporary table holding the rows taken at OPEN
  int64_t row_count = 0;
  int64_t position = 0;              // 0 before the first row, row_count + 1 after the last
  std::vector<std::string> decltypes;  // declared type of each selected column ("" if none)
  sqlite3_stmt* fetch = nullptr;     // reads one snapshot row by position
};

// One instance: the open database with its cursors and prepared statements.
struct sql_client_state {
  sqlite3* db = nullptr;
  std::string path;
  std::map<std::string, sql_cursor_state> cursors;  // by lower-case name
  std::map<std::string, std::string> prepared;      // by lower-case name
  int busy_ms = 5000;
  void (*progress_hook)() = nullptr;  // called while long statements run
  uint64_t snapshot_serial = 0;
  bool in_work = false;               // between BEGIN WORK and COMMIT / ROLLBACK WORK
};
extern sql_client_state sql_client;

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

// Values (sql_values.cpp). Both return 0 or a negative code with the message set.
int32_t sql_bind_inputs(sqlite3_stmt* stmt, const sql_vars& inputs);
int32_t sql_store_outputs(sqlite3_stmt* stmt, const sql_vars& outputs,
                          const std::vector<std::string>& decltypes);
// The same from values kept after the statement moved on (protected copies).
int32_t sql_store_values(const std::vector<sqlite3_value*>& values, const sql_vars& outputs,
                         const std::vector<std::string>& decltypes);
std::vector<std::string> sql_column_decltypes(sqlite3_stmt* stmt);

// Is `table` a temporary table of this connection? (Names compare without regard to case.)
bool sql_is_temp_table(const std::string& table);
// Is `table` a table or view of the database file?
bool sql_is_main_table(const std::string& table);

// BEGIN, COMMIT and ROLLBACK WORK (sql_database.cpp).
int32_t sql_transaction_statement(sql_statement_kind kind);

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
