// Statements: DATABASE, the data statements, SELECT ... INTO TEMP, singleton selects and
// prepared statements.
#include <cstring>
#include <memory>
#include <string>

#include "sql/sql_client_state.h"

namespace {

// Lets the early error returns below leave without finalizing by hand; unique_ptr calls it just
// for a non-null statement.
struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Whatever sql_prepare_one leaves in `raw` goes to `out` even when rc is an error, so `out` owns
// it on both paths. A statement `out` held before is finalized by the reset.
int32_t Prepare(const std::string& sql, Stmt& out, sql_operation op) {
    sqlite3_stmt* raw = nullptr;
    int32_t rc = sql_prepare_one(sql, &raw, op);
    out.reset(raw);
    return rc;
}

// Rows are thrown away: callers want the effect of the statement, which is complete only at
// SQLITE_DONE. Any other end becomes the negative code of sql_engine_error.
int32_t StepToEnd(sqlite3_stmt* st, sql_operation op) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) return sql_engine_error(rc, op);
    return 0;
}

// The SERIAL column of a table, or "".
std::string SerialColumn(const std::string& table) {
    // Not wrapped in a Stmt: this statement is reset and unbound at the end for its next use, not
    // finalized.
    sqlite3_stmt* raw = nullptr;
    if (sql_kept_internal("SELECT name, type FROM pragma_table_info(?1)", &raw) != SQLITE_OK)
        return "";
    sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    std::string column;
    // Stops at the first match. A step that fails ends the loop just as running out of columns
    // does, and the result is then "".
    while (column.empty() && sqlite3_step(raw) == SQLITE_ROW) {
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        // The whole declared type must be "serial" in any letter case; a type such as "serial(1)"
        // does not match.
        if (type && sql_lower(type) == "serial")
            column = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    }
    // The loop may have stopped in the middle of the rows, so the reset is what ends the read.
    sqlite3_reset(raw);
    sqlite3_clear_bindings(raw);
    return column;
}

// An inserted 0 (or no value) in a SERIAL column becomes the next number; errd[1] reports
// the number the row carries.
int32_t AssignSerial(const std::string& table) {
    std::string col = SerialColumn(table);
    if (col.empty()) return 0;
    // Taken before anything else is written: the insert into qz_serial further down can change the
    // connection's last_insert_rowid.
    sqlite3_int64 rowid = sqlite3_last_insert_rowid(sql_client.db);
    std::string t = sql_quoted_name(table), c = sql_quoted_name(col);
    Stmt st;
    int32_t rc = Prepare("SELECT " + c + " FROM " + t + " WHERE rowid = ?1", st, SQL_OP_INSERT);
    if (rc < 0) return rc;
    sqlite3_bind_int64(st.get(), 1, rowid);
    int step = sqlite3_step(st.get());
    // No row under that rowid means there is nothing to number, which is not an error.
    if (step != SQLITE_ROW) return step == SQLITE_DONE ? 0 : sql_engine_error(step, SQL_OP_INSERT);
    bool assign =
        sqlite3_column_type(st.get(), 0) == SQLITE_NULL || sqlite3_column_int64(st.get(), 0) == 0;
    // Must come before st.reset(), which finalizes the statement (it is the unique_ptr's reset)
    // and so also ends the read before the same table is updated.
    sqlite3_int64 value = sqlite3_column_int64(st.get(), 0);
    st.reset();
    // A number once given is never given again, also after its row was deleted: the
    // highest number given is kept in qz_serial (when the database has that table), so the
    // next one is above it and above every number in the table.
    bool keeps_high_water = sql_is_main_table("qz_serial");
    // A subquery to be placed in the UPDATE below. It yields NULL while the table has no line in
    // qz_serial yet, which is why the UPDATE wraps it in coalesce.
    std::string high_water = keeps_high_water
                                 ? "(SELECT last_serial FROM main.qz_serial WHERE tabname = " +
                                       sql_literal(sql_lower(table)) + ")"
                                 : "0";
    if (assign) {
        Stmt up;
        // The next number is one above the larger of the table's highest and the highest ever
        // given. With 7 in the table and last_serial 9 the row gets max(7, 9) + 1 = 10; in a new
        // table holding just this row, max(0, 0) + 1 = 1. Both coalesce calls matter, as SQLite's
        // two-argument max is NULL when either side is.
        rc = Prepare("UPDATE " + t + " SET " + c + " = max((SELECT coalesce(max(" + c +
                         "), 0) FROM " + t + "), coalesce(" + high_water +
                         ", 0)) + 1 WHERE rowid = ?1 RETURNING " + c,
                     up, SQL_OP_INSERT);
        if (rc < 0) return rc;
        sqlite3_bind_int64(up.get(), 1, rowid);
        step = sqlite3_step(up.get());
        if (step != SQLITE_ROW) return sql_engine_error(step, SQL_OP_INSERT);
        value = sqlite3_column_int64(up.get(), 0);
        // The RETURNING row comes first; one more step brings the statement to its end.
        step = sqlite3_step(up.get());
        if (step != SQLITE_DONE) return sql_engine_error(step, SQL_OP_INSERT);
    }
    // Runs for numbers the program supplied too. An explicit 50 raises last_serial to 50, so the
    // next assigned number is at least 51, while a later explicit 3 leaves it at 50.
    if (keeps_high_water) {
        Stmt keep;
        rc = Prepare(
            "INSERT INTO main.qz_serial (tabname, last_serial) VALUES (?1, ?2) ON CONFLICT "
            "(tabname)"
            " DO UPDATE SET last_serial = max(last_serial, excluded.last_serial)",
            keep, SQL_OP_INSERT);
        if (rc < 0) return rc;
        std::string name = sql_lower(table);
        sqlite3_bind_text(keep.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(keep.get(), 2, value);
        if ((rc = StepToEnd(keep.get(), SQL_OP_INSERT)) < 0) return rc;
    }
    sql_comm_area.errd[1] = static_cast<int32_t>(value);
    return 0;
}

// SELECT ... INTO TEMP: the new table gets the declared types of the selected columns
// (CHAR(n), DATE, DECIMAL(p,s)), which CREATE TABLE ... AS SELECT would drop.
int32_t IntoTemp(const sql_translation& tr, const sql_vars& inputs) {
    // Prepared for its column names and types alone and never stepped, so the inputs are not bound
    // here.
    Stmt sel;
    int32_t rc = Prepare(tr.text, sel, SQL_OP_READ);
    if (rc < 0) return rc;
    if (sql_is_temp_table(tr.target) || sql_is_main_table(tr.target)) {
        return sql_set_error(SQL_ERR_TABLE_EXISTS, tr.target);
    }
    std::string columns;
    int n = sqlite3_column_count(sel.get());
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(sel.get(), i);
        // Null for an expression: a CHAR(4) column is declared CHAR(4) again, while count(*) gives
        // a column with no type.
        const char* type = sqlite3_column_decltype(sel.get(), i);
        if (i) columns += ", ";
        columns += sql_quoted_name(name ? name : "col" + std::to_string(i + 1));
        if (type) columns += std::string(" ") + type;
    }
    // `columns` holds copies by now; the name and type pointers end with the statement.
    sel.reset();
    return sql_as_one_unit(false, SQL_OP_TABLE, [&]() -> int32_t {
        Stmt create;
        int32_t r =
            Prepare("CREATE TEMP TABLE " + sql_quoted_name(tr.target) + " (" + columns + ")",
                    create, SQL_OP_TABLE);
        if (r < 0) return r;
        if ((r = StepToEnd(create.get(), SQL_OP_TABLE)) < 0) return r;
        Stmt insert;
        // The SELECT really runs here, as part of the INSERT, so this is where the inputs are
        // bound.
        r = Prepare("INSERT INTO temp." + sql_quoted_name(tr.target) + " " + tr.text, insert,
                    SQL_OP_READ);
        if (r < 0) return r;
        if ((r = sql_bind_inputs(insert.get(), inputs)) < 0) return r;
        if ((r = StepToEnd(insert.get(), SQL_OP_READ)) < 0) return r;
        sql_comm_area.errd[2] = sqlite3_changes(sql_client.db);
        return 0;
    });
}

// True when the statement may change the main database. A write whose target is unknown (empty)
// counts as one. CREATE is judged by how its translated text begins, so "create temp t ..." is
// false and "create index ..." is true.
bool WritesMain(const sql_translation& tr) {
    switch (tr.kind) {
    case SQL_KIND_INSERT:
    case SQL_KIND_UPDATE:
    case SQL_KIND_DELETE:
    case SQL_KIND_DROP: return tr.target.empty() || !sql_is_temp_table(tr.target);
    case SQL_KIND_CREATE: {
        std::string t = sql_lower(tr.text);
        return t.rfind("create temp ", 0) != 0 && t.rfind("create temporary ", 0) != 0;
    }
    default: return false;
    }
}

// Statements whose prepared form is kept between runs: those that only read and write
// rows. One that changes the schema makes every kept statement be prepared anew.
bool Keepable(const sql_translation& tr) {
    switch (tr.kind) {
    case SQL_KIND_SELECT:
    case SQL_KIND_INSERT:
    case SQL_KIND_UPDATE:
    case SQL_KIND_DELETE: return !tr.into_temp;
    default: return false;
    }
}

int32_t RunStatement(const std::string& text, const sql_vars& inputs) {
    sql_clear_errd();
    // Pins the cache entry until the function returns, so `tr` stays valid even when the cache is
    // emptied below.
    sql_statement_ref ref(text);
    const sql_translation& tr = ref.tr();
    if (!tr.error.empty()) {
        return sql_set_error(SQL_ERR_SYNTAX, tr.error);
    }
    // Opening and closing are handled before the check for an open database because they must work
    // without one.
    if (tr.kind == SQL_KIND_DATABASE) return sql_open_database(tr.database);
    if (tr.kind == SQL_KIND_CLOSE_DATABASE) {
        sql_close_database();
        return sql_set_result(SQL_OK);
    }
    if (!sql_client.db) return sql_set_result(SQL_ERR_NOT_SELECTED);
    if (tr.kind == SQL_KIND_BEGIN_WORK || tr.kind == SQL_KIND_COMMIT_WORK ||
        tr.kind == SQL_KIND_ROLLBACK_WORK) {
        return sql_transaction_statement(tr.kind);
    }
    const bool keep = Keepable(tr);
    // This entry is pinned, so it only leaves the map here and is deleted when `ref` goes.
    if (!keep) sql_statement_cache_clear();
    if (tr.into_temp) {
        int32_t rc = IntoTemp(tr, inputs);
        return sql_set_result(rc < 0 ? rc : SQL_OK, rc < 0 ? sql_comm_area.message : "");
    }
    sql_operation op = sql_operation_of(tr.kind);
    bool writes_main = WritesMain(tr);
    if (writes_main && (tr.kind == SQL_KIND_INSERT || tr.kind == SQL_KIND_UPDATE))
        sql_ensure_column_checks(tr.target);
    // A statement that drops or changes every row of a temporary table: the keyed cursors
    // over it keep all its rows first, in one go.
    if ((tr.kind == SQL_KIND_DROP || tr.every_row) && !tr.target.empty() && !writes_main) {
        // Has to precede the run: afterwards the rows the cursors still need are gone or changed.
        int32_t rc = sql_keyed_keep_all(tr.target);
        if (rc < 0) return rc;
    }
    int32_t rc = sql_as_one_unit(writes_main, op, [&]() -> int32_t {
        // Local to the lambda, so the statement is reset or finalized before the lambda hands its
        // result back.
        sql_statement_run run(ref.entry(), keep);
        int step = SQLITE_DONE;
        int32_t r = run.start(inputs, op, &step);
        if (r < 0) return r;
        while (step == SQLITE_ROW) step = sqlite3_step(run.get());
        if (step != SQLITE_DONE) return sql_engine_error(step, op);
        // Read before AssignSerial, whose own UPDATE and INSERT would replace the count.
        sql_comm_area.errd[2] = sqlite3_changes(sql_client.db);
        // Only a row this statement inserted may be numbered (last_insert_rowid is older otherwise).
        if (tr.kind == SQL_KIND_INSERT && !tr.target.empty() && sql_comm_area.errd[2] > 0) {
            return AssignSerial(tr.target);
        }
        return 0;
    });
    if (rc < 0) return sql_set_result(rc, sql_comm_area.message);
    return sql_set_result(SQL_OK);
}

}  // namespace

int32_t sql_execute_text(const std::string& text, const sql_vars& inputs) {
    return RunStatement(text, inputs);
}

// Outputs are stored only once a second step has shown that the row is the only one. No row gives
// SQL_NOTFOUND, a second row SQL_ERR_MANY_ROWS.
int32_t sql_select_into(const std::string& text, const sql_vars& inputs, const sql_vars& outputs) {
    sql_clear_errd();
    if (!sql_client.db) return sql_set_result(SQL_ERR_NOT_SELECTED);
    sql_statement_ref ref(text);
    const sql_translation& tr = ref.tr();
    if (!tr.error.empty() || tr.kind != SQL_KIND_SELECT || tr.into_temp) {
        return sql_set_error(SQL_ERR_SYNTAX,
                             tr.error.empty() ? "not a singleton SELECT" : tr.error);
    }
    sql_statement_run run(ref.entry(), true);
    int step = SQLITE_DONE;
    int32_t rc = run.start(inputs, SQL_OP_READ, &step);
    if (rc < 0) return rc;
    sqlite3_stmt* st = run.get();
    if (step == SQLITE_DONE) return sql_set_result(SQL_NOTFOUND);
    std::vector<int> scales = sql_column_scales(st);
    std::vector<sqlite3_value*> row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // Copied because the next step invalidates the values of the current row.
        row.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
    }
    step = sqlite3_step(st);
    if (step == SQLITE_ROW)
        rc = sql_set_result(SQL_ERR_MANY_ROWS);
    else if (step != SQLITE_DONE)
        rc = sql_engine_error(step, SQL_OP_READ);
    else
        rc = sql_store_values(row, outputs, scales);
    // Reached on all three outcomes above, so the copies are freed on errors as well.
    for (sqlite3_value* v : row) sqlite3_value_free(v);
    if (rc < 0) return rc;
    return sql_set_result(SQL_OK);
}

int32_t sql_prepare(const char* name, const std::string& text) {
    sql_clear_errd();
    if (!name || !*name) return sql_set_result(SQL_ERR_NOT_DECLARED);
    sql_statement_ref ref(text);
    const sql_translation& tr = ref.tr();
    if (!tr.error.empty()) {
        return sql_set_error(SQL_ERR_SYNTAX, tr.error);
    }
    // The text is checked now when the engine can judge it; DATABASE is checked when run.
    if (tr.kind != SQL_KIND_DATABASE && tr.kind != SQL_KIND_CLOSE_DATABASE) {
        if (!sql_client.db) return sql_set_result(SQL_ERR_NOT_SELECTED);
        // For a keepable kind the checked statement stays in the cache entry, ready for the first
        // execution; otherwise it is finalized when this block ends.
        sql_statement_run run(ref.entry(), Keepable(tr));
        int32_t rc = run.prepare(SQL_OP_READ);
        if (rc < 0) return rc;
    }
    // Only the text is kept, and only after the checks passed: a failed prepare leaves an earlier
    // statement of that name in place, a successful one replaces it.
    sql_client.prepared[sql_lower(name)] = text;
    return sql_set_result(SQL_OK);
}

int32_t sql_execute_prepared(const char* name, const sql_vars& inputs) {
    sql_clear_errd();
    // A null name is looked up as "", a name sql_prepare refuses, so it ends as not declared.
    auto it = sql_client.prepared.find(sql_lower(name ? name : ""));
    if (it == sql_client.prepared.end()) {
        return sql_set_error(SQL_ERR_NOT_DECLARED, name ? name : "");
    }
    // RunStatement takes a reference; the copy keeps the text independent of the map while the
    // statement runs.
    std::string text = it->second;
    return RunStatement(text, inputs);
}
