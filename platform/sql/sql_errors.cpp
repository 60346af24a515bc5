// Result codes: SQLite's errors in the run-time's numbering, and their texts.
#include <cstdlib>
#include <cstring>

#include "sql/sql_client_state.h"

// Turns SQLite failures into the run-time's result codes and keeps the latest outcome in one
// shared record. A failed call goes through sql_engine_error, which picks a code from the result
// code, the extended code or the message text, then through sql_set_error and sql_set_result,
// which store code and message and hand the code back, so a caller can report and return in one
// statement. sql_prepare_one sits on top and accepts exactly one statement. The error details are
// read from the connection, so classification has to come before another SQLite call on it
// replaces them.
sql_comm_record sql_comm_area;

// Returns string literals, so the result is never null and needs no freeing. SQL_ERR_ENGINE has no
// case of its own and gets the default text.
const char* sql_error_text(int32_t code) {
    switch (code) {
    case SQL_OK: return "Success.";
    case SQL_NOTFOUND: return "No row found.";
    case SQL_ERR_SYNTAX: return "A syntax error has occurred.";
    case SQL_ERR_NO_TABLE: return "The specified table is not in the database.";
    case SQL_ERR_NO_COLUMN: return "Column not found in any table in the query.";
    case SQL_ERR_VALUE_COUNT: return "Number of columns in INSERT does not match number of VALUES.";
    case SQL_ERR_DUPLICATE:
        return "Could not insert new row - duplicate value in a UNIQUE INDEX column.";
    case SQL_ERR_HOST_COUNT: return "Too many or too few host variables given.";
    case SQL_ERR_NOT_IN_TRANSACTION: return "Not in transaction.";
    case SQL_ERR_IN_TRANSACTION: return "Already in transaction.";
    case SQL_ERR_UNIQUE: return "Unique constraint violated.";
    case SQL_ERR_MANY_ROWS: return "A singleton select has returned more than one row.";
    case SQL_ERR_TABLE_EXISTS: return "Table already exists in the database.";
    case SQL_ERR_AMBIGUOUS: return "Ambiguous column name.";
    case SQL_ERR_NO_DATABASE: return "Database not found or no system permission.";
    case SQL_ERR_NOT_SELECTED: return "Database not selected yet.";
    case SQL_ERR_NOT_NULL: return "Cannot insert a null into a column that does not allow nulls.";
    case SQL_ERR_CURSOR_NOT_OPEN: return "Fetch attempted on a cursor that is not open.";
    case SQL_ERR_NOT_DECLARED: return "The cursor or statement is not available.";
    case SQL_ERR_NOT_NUMERIC: return "A character to numeric conversion error occurred.";
    case SQL_ERR_SMALLINT_RANGE: return "Value too large to fit in a SMALLINT.";
    case SQL_ERR_INTEGER_RANGE: return "Value too large to fit in an INTEGER.";
    case SQL_ERR_DECIMAL_RANGE: return "Decimal value exceeds maximum precision.";
    case SQL_ERR_CHAR_TOO_LONG: return "Value exceeds string column length.";
    case SQL_ERR_LOCKED_READ:
        return "Could not read a row: the database is locked by another program.";
    case SQL_ERR_LOCKED_INSERT:
        return "Could not insert new row: the database is locked by another program.";
    case SQL_ERR_LOCKED_UPDATE:
        return "Could not update a row: the database is locked by another program.";
    case SQL_ERR_LOCKED_DELETE:
        return "Could not delete a row: the database is locked by another program.";
    case SQL_ERR_LOCKED_TABLE:
        return "Cannot lock table: the database is locked by another program.";
    default: return "The database engine reported an error.";
    }
}

// Only negative codes are errors: zero and positive codes wipe the message, so an old error text
// cannot outlive a later success. The errd values are not touched here.
int32_t sql_set_result(int32_t code, const std::string& message) {
    sql_comm_area.code = code;
    if (code < 0) {
        sql_comm_area.message = message.empty() ? sql_error_text(code) : message;
    } else {
        sql_comm_area.message.clear();
    }
    return code;
}

// SQL_ERR_NO_TABLE with detail "no such table: t" stores "The specified table is not in the
// database. (no such table: t)".
int32_t sql_set_error(int32_t code, const std::string& detail) {
    return sql_set_result(code, std::string(sql_error_text(code)) + " (" + detail + ")");
}

void sql_clear_errd() {
    for (int32_t& e : sql_comm_area.errd) e = 0;
}

// The operation matters when a lock stops the statement, since LockCode picks its code from it.
// Kinds not listed count as reads.
sql_operation sql_operation_of(sql_statement_kind kind) {
    switch (kind) {
    case SQL_KIND_INSERT: return SQL_OP_INSERT;
    case SQL_KIND_UPDATE: return SQL_OP_UPDATE;
    case SQL_KIND_DELETE: return SQL_OP_DELETE;
    case SQL_KIND_DROP:
    case SQL_KIND_CREATE: return SQL_OP_TABLE;
    default: return SQL_OP_READ;
    }
}

namespace {

bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

int32_t LockCode(sql_operation op) {
    switch (op) {
    case SQL_OP_INSERT: return SQL_ERR_LOCKED_INSERT;
    case SQL_OP_UPDATE: return SQL_ERR_LOCKED_UPDATE;
    case SQL_OP_DELETE: return SQL_ERR_LOCKED_DELETE;
    case SQL_OP_TABLE: return SQL_ERR_LOCKED_TABLE;
    default: return SQL_ERR_LOCKED_READ;
    }
}

}  // namespace

int32_t sql_engine_error(int rc, sql_operation op) {
    sqlite3* db = sql_client.db;
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    std::string detail = msg;
    int32_t code = SQL_ERR_ENGINE;
    // The column checks raise "qz:<code>:<column>" (see the check triggers).
    if (std::strncmp(msg, "qz:", 3) == 0) {
        // Parsing stops at the second colon: "qz:-5:price" gives code -5 and detail "column
        // price". This test precedes the constraint one because SQLite reports a trigger's raise
        // as a constraint failure too.
        code = static_cast<int32_t>(std::strtol(msg + 3, nullptr, 10));
        const char* col = std::strchr(msg + 3, ':');
        detail = std::string("column ") + (col ? col + 1 : "?");
    } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        // The low byte is the primary code, so extended forms match as well: SQLITE_BUSY_SNAPSHOT
        // is 517, and 517 & 0xff is 5, SQLITE_BUSY.
        code = LockCode(op);
        sql_comm_area.errd[1] = SQL_ISAM_LOCK_TIMEOUT;
    } else if ((rc & 0xff) == SQLITE_CONSTRAINT) {
        // rc may hold just the primary code, so the kind of constraint comes from ext. Other
        // kinds, such as CHECK, stay SQL_ERR_ENGINE.
        if (ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            code = SQL_ERR_UNIQUE;
        else if (ext == SQLITE_CONSTRAINT_UNIQUE)
            code = SQL_ERR_DUPLICATE;
        else if (ext == SQLITE_CONSTRAINT_NOTNULL)
            code = SQL_ERR_NOT_NULL;
    } else if (Contains(msg, "no such table") || Contains(msg, "no such view")) {
        // SQLite gives these failures the general SQLITE_ERROR, so from here on the wording of its
        // message decides, and the first match wins.
        code = SQL_ERR_NO_TABLE;
    } else if (Contains(msg, "no such column") || Contains(msg, "has no column named")) {
        code = SQL_ERR_NO_COLUMN;
    } else if (Contains(msg, "already exists")) {
        code = SQL_ERR_TABLE_EXISTS;
    } else if (Contains(msg, "ambiguous column")) {
        code = SQL_ERR_AMBIGUOUS;
    } else if (Contains(msg, "values were supplied") || Contains(msg, "values for")) {
        // Matches wordings such as "table t has 3 columns but 2 values were supplied" and "2
        // values for 3 columns".
        code = SQL_ERR_VALUE_COUNT;
    } else if (Contains(msg, "syntax error") || Contains(msg, "unrecognized token") ||
               Contains(msg, "incomplete input") || Contains(msg, "no such function") ||
               Contains(msg, "wrong number of arguments") || Contains(msg, "misuse of")) {
        code = SQL_ERR_SYNTAX;
    }
    return sql_set_error(code, detail);
}

// Returns 0 with a statement the caller must finalize, or a nonzero code with *out null. Success
// leaves sql_comm_area as it was.
int32_t sql_prepare_one(const std::string& sql, sqlite3_stmt** out, sql_operation op) {
    const char* tail = nullptr;
    int rc =
        sqlite3_prepare_v2(sql_client.db, sql.c_str(), static_cast<int>(sql.size()), out, &tail);
    if (rc != SQLITE_OK) {
        // A failed prepare sets *out to null, and finalizing null does nothing, so the
        // connection's error is still there for sql_engine_error.
        sqlite3_finalize(*out);
        *out = nullptr;
        int32_t code = sql_engine_error(rc, op);
        // An unclassified failure while preparing counts as a syntax error, but keeps the message
        // with the engine's own detail.
        if (code == SQL_ERR_ENGINE) code = sql_set_result(SQL_ERR_SYNTAX, sql_comm_area.message);
        return code;
    }
    // SQLite reports success with a null statement when the text is blank or only a comment.
    if (!*out)
        return sql_set_result(SQL_ERR_SYNTAX, "A syntax error has occurred (empty statement).");
    while (tail && *tail == ' ') ++tail;
    // SQLite compiles just the first statement and points tail past it. "DELETE FROM a; DELETE
    // FROM b" leaves text and is refused, instead of silently skipping the second part; "DELETE
    // FROM a; " passes.
    if (tail && *tail) {
        sqlite3_finalize(*out);
        *out = nullptr;
        return sql_set_result(SQL_ERR_SYNTAX,
                              "A syntax error has occurred (more than one statement).");
    }
    return 0;
}
