// Status, interrupt flag and the fatal-error exit of the 4GL run-time.
//
// `status` is what the 4GL code tests: after each SQL statement the low 16 bits of
// sql_comm_area.code (rt_status_from_sql), after each screen statement `screen_status`.
// A negative status in 4GL code stops the program through rt_fatal_error: it leaves screen
// mode, writes
//     Program stopped at "qzmain", line number 212.
//     Run-time error number -4401.
//     <our message text for the number>
// to standard error, closes the database and exits with status 1. Hand-written modules test
// the 32-bit code themselves and never stop the program.
//
// Numbers of our own message table (the run-time's numbering; see rt_error_text):
//   -4401 concatenation too long for its target   -4501 wrong number of arguments
//   -4503 wrong number of returned values         -4505 value stack used up (a pop too many)
//   -1110 form file cannot be opened              -1141 help file cannot be opened
//   the other screen statement errors of win_window.h (-1107 .. -1145)
//   -1213 text where a number belongs             -1214/-1215 too large for SMALLINT/INTEGER
//   -1226 DECIMAL precision exceeded              -1202 division by zero
//   and every code of the SQL client (sql.h): -201, -206, -217, -239, -268, -284, -310,
//   -329, -349, -400, -404, the lock errors -240/-244/-271/-289/-346, the read errors
//   -243/-245, ...
#pragma once

#include <cstdint>
#include <string>

extern int status;
extern int screen_status;
extern int int_flag;

// Where a statement stands in the 4GL source: the module name as the report shows it
// ("qzmain", "scroll", "qzi01qbe") and the line.
struct rt_where {
    const char* module = "";
    int line = 0;
};

enum : int {
    RT_ERR_LET_TOO_LONG = -4401,
    RT_ERR_ARG_COUNT = -4501,
    RT_ERR_RESULT_COUNT = -4503,
    RT_ERR_STACK_EMPTY = -4505,
    RT_ERR_FORM_FILE = -1110,
    RT_ERR_HELP_FILE = -1141,
    RT_ERR_NOT_NUMERIC = -1213,
    RT_ERR_SMALLINT_RANGE = -1214,
    RT_ERR_INTEGER_RANGE = -1215,
    RT_ERR_DECIMAL_RANGE = -1226,
    RT_ERR_DIVIDE_BY_ZERO = -1202,
    RT_ERR_SUBSCRIPT = -1326,
};

// Our text for an error number; "Unknown error." for one we have no text for.
const char* rt_error_text(int code);

// The position of the statement being run, for errors the run-time raises inside an
// operation that has no position of its own (a conversion during a pop, a result check).
void rt_at(rt_where at);
rt_where rt_current_where();

// Reports the error as above and ends the program with status 1. Never returns.
[[noreturn]] void rt_fatal_error(const char* module, int line, int code);
[[noreturn]] inline void rt_fatal_error(rt_where at, int code) {
    rt_fatal_error(at.module, at.line, code);
}

// A line of the caller's own that the next fatal-error report adds after the message text:
// what the program was doing and what cures it, where the run-time's text cannot know
// (the setting that made a value too wide, say). Set it only just before the statement
// that is certain to fail; rt_reset clears it.
void rt_set_error_note(std::string note);

// status := the low 16 bits of a 32-bit result code; returns the new status.
int rt_status_from_code(int32_t code);
// status := low 16 bits of sql_comm_area.code.
int rt_status_from_sql();
// The check that follows a 4GL statement: a negative status stops the program.
void rt_check_status(rt_where at);
// Both at once, as the 4GL code does after every SQL and screen statement: status := the
// low 16 bits of code, a negative status stops the program; returns the new status.
int rt_check(int32_t code, rt_where at);

// Hooks. The screen part registers how to leave screen mode; the exit routine can be
// replaced by tests (it may throw; if it returns, the program still exits). The database
// is closed through the SQL client unless a different routine is given.
void rt_set_leave_screen_hook(void (*leave_screen)());
void rt_set_close_database_hook(void (*close_database)());
void rt_set_exit_hook(void (*exit_program)(int exit_status));

// The run-time's state in one place, so a test can put it back.
struct rt_state_t {
    rt_where where;
    void (*leave_screen)() = nullptr;
    void (*close_database)() = nullptr;   // nullptr: sql_close_database
    void (*exit_program)(int) = nullptr;  // nullptr: std::exit
    bool in_fatal = false;                // a fatal error while reporting one just exits
    std::string note;                     // rt_set_error_note: the report's extra line
};
extern rt_state_t rt_state;
void rt_reset();
