// status, int_flag, our message table and the fatal-error exit.
#include "fgl/rt_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "fgl/win_window.h"
#include "pc/pc.h"
#include "sql/sql.h"

int status = 0;
int screen_status = 0;
int int_flag = 0;

rt_state_t rt_state;

namespace {
struct message {
    int code;
    const char* text;
};

// The run-time's own errors; the SQL client's codes fall through to its table below.
const message messages[] = {
    {RT_ERR_LET_TOO_LONG,
     "The result of a concatenation is too long for the variable it is assigned to."},
    {RT_ERR_ARG_COUNT, "A function was called with the wrong number of arguments."},
    {RT_ERR_RESULT_COUNT, "A function returned the wrong number of values for its caller."},
    {RT_ERR_STACK_EMPTY, "A function took more values from the value stack than it was given."},
    {-1107, "The help file has no message of that number."},
    {-1109, "The form has no field of that name."},
    {RT_ERR_FORM_FILE, "The form file cannot be opened."},
    {-1111, "The form file is not a valid form."},
    {-1112, "The form does not fit in its window."},
    {-1133, "No window of that name is open."},
    {-1134, "A window of that name is already open."},
    {RT_ERR_HELP_FILE, "The help file cannot be opened or is not a valid help file."},
    {-1142, "The window does not fit on the screen."},
    {-1144, "The position is outside the current window."},
    {-1145, "Too many windows are open."},
    {-243, "Could not read a row of the table."},
    {-245, "Could not read a row of the table through its index."},
    {RT_ERR_NOT_NUMERIC, "A character value could not be converted to a number."},
    {RT_ERR_SMALLINT_RANGE, "A value is too large for a SMALLINT."},
    {RT_ERR_INTEGER_RANGE, "A value is too large for an INTEGER."},
    {RT_ERR_DECIMAL_RANGE, "A value has more digits than its DECIMAL declaration allows."},
    {RT_ERR_DIVIDE_BY_ZERO, "A number was divided by zero."},
    {RT_ERR_SUBSCRIPT, "An array subscript is outside the array's dimensions."},
};

void default_exit(int exit_status) { std::exit(exit_status); }

int rt_status_of(int32_t code) {
    return static_cast<int16_t>(static_cast<uint32_t>(code) & 0xFFFFu);
}
}  // namespace

const char* rt_error_text(int code) {
    for (const message& m : messages)
        if (m.code == code) return m.text;
    // The client's table answers its own codes, the -1xxx value errors it raises included
    // (-1279 a value too long for its column); any other code gets the client's fallback
    // text, which names no particular error.
    if (code < 0) {
        const char* t = sql_error_text(code);
        if (t && *t &&
            (code == SQL_ERR_ENGINE || std::strcmp(t, sql_error_text(SQL_ERR_ENGINE)) != 0))
            return t;
    }
    return "Unknown error.";
}

void rt_at(rt_where at) { rt_state.where = at; }
rt_where rt_current_where() { return rt_state.where; }

void rt_fatal_error(const char* module, int line, int code) {
    void (*exit_program)(int) = rt_state.exit_program ? rt_state.exit_program : default_exit;
    if (rt_state.in_fatal) {
        // An error while leaving screen mode or closing the database: do not report again.
        exit_program(1);
        std::exit(1);
    }
    rt_state.in_fatal = true;
    if (rt_state.leave_screen) rt_state.leave_screen();
    // The display is given back before the report: on a terminal the program's screen is a
    // screen of its own, and a report written while it shows would vanish with it.
    pc_finish();
    std::fprintf(stderr, "Program stopped at \"%s\", line number %d.\n", module ? module : "",
                 line);
    std::fprintf(stderr, "Run-time error number %d.\n%s\n", code, rt_error_text(code));
    if (!rt_state.note.empty()) std::fprintf(stderr, "%s\n", rt_state.note.c_str());
    // The client's own words on the failed statement (the database or column it concerns),
    // when the error is the one the last SQL statement gave.
    if (!sql_comm_area.message.empty() && rt_status_of(sql_comm_area.code) == code)
        std::fprintf(stderr, "%s\n", sql_comm_area.message.c_str());
    // Likewise the screen part's words on the failed screen statement: which form or help
    // file, and which of its lines, could not be used.
    if (code != 0 && screen_status == code && *scr_last_error())
        std::fprintf(stderr, "%s\n", scr_last_error());
    std::fflush(stderr);
    if (rt_state.close_database)
        rt_state.close_database();
    else
        sql_close_database();
    rt_state.in_fatal = false;  // a test's exit routine may return control to the test
    exit_program(1);
    std::exit(1);
}

int rt_status_from_code(int32_t code) {
    status = rt_status_of(code);
    return status;
}

int rt_status_from_sql() { return rt_status_from_code(sql_comm_area.code); }

void rt_check_status(rt_where at) {
    rt_at(at);
    if (status < 0) rt_fatal_error(at, status);
}

int rt_check(int32_t code, rt_where at) {
    rt_status_from_code(code);
    rt_check_status(at);
    return status;
}

void rt_set_error_note(std::string note) { rt_state.note = std::move(note); }

void rt_set_leave_screen_hook(void (*leave_screen)()) { rt_state.leave_screen = leave_screen; }
void rt_set_close_database_hook(void (*close_database)()) {
    rt_state.close_database = close_database;
}
void rt_set_exit_hook(void (*exit_program)(int)) { rt_state.exit_program = exit_program; }

void rt_reset() {
    rt_state = rt_state_t{};
    status = 0;
    screen_status = 0;
    int_flag = 0;
}
