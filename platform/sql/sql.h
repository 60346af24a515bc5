// The SQL client: the INFORMIX dialect the system's statements are written in, run on
// SQLite. Nothing else in the system talks to SQLite.
//
// Statements are passed as the program writes them (" select rowid , * from hittable ...",
// double-quoted strings, MATCHES, SELECT ... INTO TEMP, select unique, SERIAL, rowid,
// syscolumns) with "?" for each input host variable, in order. Every call returns the
// 32-bit result code and leaves it, with the details, in `sql_comm_area`:
//
//   0     success                          100   no (more) rows
//   -201  syntax error                     -206  table not in the database
//   -217  column not found                 -236  column count differs from value count
//   -239  duplicate value in a unique index  -254  host variables do not match the "?"s
//   -268  unique (primary key) constraint violated
//   -284  a singleton select found more than one row
//   -310  table already exists             -324  ambiguous column name
//   -329  database not found
//   -349  no database open                 -391  null into a NOT NULL column
//   -400  fetch on a cursor that is not open
//   -404  cursor or prepared statement not declared
//   -255  COMMIT or ROLLBACK WORK outside a transaction  -535  BEGIN WORK inside one
//   -1213 text where a number belongs      -1214 value too large for a SMALLINT
//   -1215 value too large for an INTEGER   -1226 value exceeds the DECIMAL precision
//   -1279 value too long for its CHAR column
//   locks held by another program past the busy timeout: -244 (read), -271 (insert),
//   -346 (update), -240 (delete), -289 (create, drop); errd[1] is then -154.
//   -999  any other engine failure (the message says what)
//
// A failing statement changes nothing: each statement runs as one unit (its own
// transaction when it writes the database file, a savepoint when it writes only
// temporary tables or runs inside a transaction), and nothing of it stays applied after
// an error.
//
// Transactions: " begin work" starts one, " commit work" and " rollback work" end it. A
// transaction takes the database's write lock at its start (waiting for it up to the busy
// timeout, -289 after that), so what it reads stays true until it ends: a program can look
// before it writes without another program writing in between. Keep them short; every other
// writer waits for them. Closing the database rolls an open transaction back.
//
// Values: CHAR is stored without trailing blanks and fetched blank-padded to the host
// variable's width (a longer value is cut). NULL is what the run-time calls NULL: an empty
// CHAR, the smallest SMALLINT/INTEGER/DATE, a decimal with its null flag. A CHAR of blanks
// only is a value (stored as the empty string), never NULL. DATE is the day number
// (day 1 = 1900-01-01). DECIMAL is stored as a number and fetched exactly to its scale.
//
// Example:
//   char name[16]; int32_t seq;
//   int32_t rc = sql_select_into(" select user_fname , user_seq from users_def where user_seq = ?",
//                                {sql_in_integer(key)}, {sql_char(name, 15), sql_integer(&seq)});
//
//   sql_declare_cursor("dcurs", " select rowid , * from hittable order by field01", true);
//   sql_open_cursor("dcurs");
//   sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, 17, {sql_integer(&rowid), ...});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------
// Result codes

enum : int32_t {
    SQL_OK = 0,
    SQL_NOTFOUND = 100,
    SQL_ERR_SYNTAX = -201,
    SQL_ERR_NO_TABLE = -206,
    SQL_ERR_NO_COLUMN = -217,
    SQL_ERR_VALUE_COUNT = -236,
    SQL_ERR_DUPLICATE = -239,
    SQL_ERR_HOST_COUNT = -254,
    SQL_ERR_NOT_IN_TRANSACTION = -255,
    SQL_ERR_IN_TRANSACTION = -535,
    SQL_ERR_UNIQUE = -268,
    SQL_ERR_MANY_ROWS = -284,
    SQL_ERR_TABLE_EXISTS = -310,
    SQL_ERR_AMBIGUOUS = -324,
    SQL_ERR_NO_DATABASE = -329,
    SQL_ERR_NOT_SELECTED = -349,
    SQL_ERR_NOT_NULL = -391,
    SQL_ERR_CURSOR_NOT_OPEN = -400,
    SQL_ERR_NOT_DECLARED = -404,
    SQL_ERR_NOT_NUMERIC = -1213,
    SQL_ERR_SMALLINT_RANGE = -1214,
    SQL_ERR_INTEGER_RANGE = -1215,
    SQL_ERR_DECIMAL_RANGE = -1226,
    SQL_ERR_CHAR_TOO_LONG = -1279,
    SQL_ERR_LOCKED_READ = -244,
    SQL_ERR_LOCKED_INSERT = -271,
    SQL_ERR_LOCKED_UPDATE = -346,
    SQL_ERR_LOCKED_DELETE = -240,
    SQL_ERR_LOCKED_TABLE = -289,
    SQL_ERR_ENGINE = -999,
    SQL_ISAM_LOCK_TIMEOUT = -154,
};

// The communication area, one instance. `code` is the 32-bit result of the last call
// (the 4GL `status` is its low 16 bits). errd[1]: after an INSERT into a table with a
// SERIAL column the number assigned; after a lock failure the ISAM code -154. errd[2]:
// rows inserted, updated or deleted by the last statement. `message` says in words what
// went wrong (empty after success).
struct sql_comm_record {
    int32_t code = 0;
    int32_t errd[6] = {0, 0, 0, 0, 0, 0};
    std::string message;
};
extern sql_comm_record sql_comm_area;

// A fixed text for each code above (for the run-time's fatal-error report).
const char* sql_error_text(int32_t code);

// ---------------------------------------------------------------------------------------
// Host variables

// An exact decimal: the value is units / 10^scale. Up to 18 digits.
struct sql_decimal {
    int64_t units = 0;
    int16_t scale = 0;
    bool is_null = false;
};

enum sql_type : uint8_t { SQL_CHAR, SQL_SMALLINT, SQL_INTEGER, SQL_DATE, SQL_DECIMAL };

// One host variable. Inputs read `data`, outputs write it:
//   SQL_CHAR     char buffer. Output: `size` characters plus the NUL (size + 1 bytes),
//                blank-padded; NULL gives the empty string. Input: a NUL-terminated text,
//                at most `size` characters read when size > 0; trailing blanks are
//                dropped; an empty text binds NULL.
//   SQL_SMALLINT int16_t, NULL = INT16_MIN      SQL_INTEGER int32_t, NULL = INT32_MIN
//   SQL_DATE     int32_t day number, NULL = INT32_MIN
//   SQL_DECIMAL  sql_decimal. Output: rounded to `size` decimals when size >= 0, else
//                to the column's declared scale (else as exact as the stored number).
struct host_variable {
    sql_type type;
    void* data;
    int size;
};

inline host_variable sql_char(char* buf, int width) { return {SQL_CHAR, buf, width}; }
inline host_variable sql_in_char(const char* text, int width = 0) {
    return {SQL_CHAR, const_cast<char*>(text), width};
}
inline host_variable sql_smallint(int16_t* v) { return {SQL_SMALLINT, v, 0}; }
inline host_variable sql_integer(int32_t* v) { return {SQL_INTEGER, v, 0}; }
inline host_variable sql_date(int32_t* v) { return {SQL_DATE, v, 0}; }
inline host_variable sql_dec(sql_decimal* v, int scale = -1) { return {SQL_DECIMAL, v, scale}; }
// Inputs read from a caller's variable that outlives the call (a temporary in the
// argument list does): sql_in_smallint(cur_app_seq).
inline host_variable sql_in_smallint(const int16_t& v) {
    return {SQL_SMALLINT, const_cast<int16_t*>(&v), 0};
}
inline host_variable sql_in_integer(const int32_t& v) {
    return {SQL_INTEGER, const_cast<int32_t*>(&v), 0};
}

using sql_vars = std::vector<host_variable>;

// ---------------------------------------------------------------------------------------
// Statements

// DATABASE, INSERT, UPDATE, DELETE, DROP TABLE, SELECT ... INTO TEMP. " database tarvello"
// opens tarvello.db in the first directory of DBPATH (colon-separated; default the current
// directory) that holds it; a missing file is -329, never a new empty database.
int32_t sql_execute_text(const std::string& text, const sql_vars& inputs = {});

// A singleton select: 0 and the outputs filled, 100 with the outputs unchanged, -284 when
// more than one row qualifies (outputs unchanged).
int32_t sql_select_into(const std::string& text, const sql_vars& inputs, const sql_vars& outputs);

// A named statement for later execution (-201/-206/-217 here when the text is bad).
int32_t sql_prepare(const char* name, const std::string& text);
int32_t sql_execute_prepared(const char* name, const sql_vars& inputs = {});

// ---------------------------------------------------------------------------------------
// Cursors. A cursor is a snapshot taken at OPEN: its rows stay as they were while the
// tables they came from are updated, deleted or dropped. A cursor over one temporary table
// read row by row (the hit list's) keeps only the rows' ids in memory, 8 bytes a row, and
// reads each row by id when it is fetched; any other keeps its rows in a temporary table. A position before the first row is 0, after the last n + 1; a fetch that finds
// no row returns 100 and leaves the position where it was.

enum : int {
    SQL_FETCH_NEXT = 1,
    SQL_FETCH_PREVIOUS = 2,
    SQL_FETCH_FIRST = 3,
    SQL_FETCH_LAST = 4,
    SQL_FETCH_CURRENT = 5,
    SQL_FETCH_ABSOLUTE = 6,
    SQL_FETCH_RELATIVE = 7
};

// Declaring a name again replaces the earlier cursor. Both kinds are snapshots, so a
// non-scroll cursor answers every direction too; the system only asks it for NEXT.
int32_t sql_declare_cursor(const char* name, const std::string& text, bool scroll);
// Opening an open cursor closes it first.
int32_t sql_open_cursor(const char* name, const sql_vars& inputs = {});
int32_t sql_fetch_next(const char* name, const sql_vars& outputs);
int32_t sql_fetch_scroll(const char* name, int direction, int32_t value, const sql_vars& outputs);
// 0 (also for a declared cursor that is not open), -404 for an unknown name.
int32_t sql_close_cursor(const char* name);

// Closes the database, every cursor and prepared statement. Safe to call when nothing is open.
void sql_close_database();

// A read snapshot over many statements: from sql_begin_snapshot to sql_end_snapshot every
// statement reads the database as it was at the start, and none pays for a read transaction
// of its own. Other programs go on writing meanwhile (their changes are seen after the end).
// Writes to temporary tables run inside it and are kept at its end; a statement that writes
// the database file, or BEGIN WORK, ends the snapshot first. Inside a transaction, or with
// a snapshot already open, sql_begin_snapshot does nothing. Both return 0 or a negative code.
int32_t sql_begin_snapshot();
int32_t sql_end_snapshot();

// How long a statement waits for another program's lock before it fails (default 5000 ms).
void sql_set_busy_timeout(int milliseconds);
// True when the statement that returned rc failed only because another program held its lock
// past the busy timeout, so that trying it again later can succeed.
bool sql_locked_out(int32_t rc);
// A routine called now and then while a statement runs (every few thousand engine steps),
// so that the screen stays current during a long search. Null: none.
void sql_set_progress_hook(void (*hook)());
