// Statements kept prepared on the connection (internal to the client). A program runs the
// same few statement texts over and over (a look-up per document, a count per page); each
// text is translated once and its SQLite statement prepared once, then reset and bound
// again for every later run.
//
// A kept statement stays right when tables change: the engine prepares it again by itself
// when the schema it was made for has changed (any change of the temporary schema, such as
// a cursor's triggers or a column check, expires every statement of the connection). The
// client still forgets every kept statement when it changes the schema itself (CREATE,
// DROP, SELECT ... INTO TEMP) and when the database closes. A kept statement that fails at
// its first step the way a statement that no longer fits its tables fails is prepared
// anew once, so the error is reported as a fresh statement would report it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "sql/sql_client_state.h"

struct sql_cached_statement {
    sql_translation tr;
    sqlite3_stmt* stmt = nullptr;  // kept prepared between runs; null while none is
    int pins = 0;                  // uses in progress
    bool stmt_running = false;     // the kept statement is in use by a run now
    bool forgotten = false;        // out of the map while pinned: dropped when its last use ends
};

// The entry of one statement text, pinned while this lives.
class sql_statement_ref {
public:
    explicit sql_statement_ref(const std::string& text);
    ~sql_statement_ref();
    sql_statement_ref(const sql_statement_ref&) = delete;
    sql_statement_ref& operator=(const sql_statement_ref&) = delete;
    const sql_translation& tr() const { return entry_->tr; }
    sql_cached_statement& entry() const { return *entry_; }

private:
    sql_cached_statement* entry_;
};

// One run of the translated statement: the kept statement when it is free (and `keep`
// asks for keeping), else one of its own, finalized at the end. The end of the run
// resets the statement, so no run leaves a read open.
class sql_statement_run {
public:
    sql_statement_run(sql_cached_statement& entry, bool keep);
    ~sql_statement_run();
    sql_statement_run(const sql_statement_run&) = delete;
    sql_statement_run& operator=(const sql_statement_run&) = delete;
    // Prepares (unless kept from before); 0 or the negative code with the message set.
    int32_t prepare(sql_operation op);
    // Prepares, binds the inputs and takes the first step; 0 with *step set to SQLITE_ROW or
    // SQLITE_DONE, else the negative code with the message set.
    int32_t start(const sql_vars& inputs, sql_operation op, int* step);
    sqlite3_stmt* get() const { return stmt_; }

private:
    sql_cached_statement& entry_;
    sqlite3_stmt* stmt_ = nullptr;
    bool kept_ = false;    // stmt_ is the entry's kept statement
    bool reused_ = false;  // stmt_ was prepared before this run
};

// Forgets every kept statement (those in use are dropped when their use ends).
void sql_statement_cache_clear();
