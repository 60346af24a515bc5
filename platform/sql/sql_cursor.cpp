// Cursors. OPEN takes the snapshot (see sql_cursor_state): a keyed one when the query
// reads one temporary table row by row, else the rows copied into a temporary table
// numbered by position. Either way any position is one keyed read, and no rows are held
// in memory.
#include <string>

#include "sql/sql_client_state.h"

namespace {

// A null name is reported as an empty one, so the message can be built whatever the caller passed.
int32_t NotDeclared(const char* name) {
    return sql_set_error(SQL_ERR_NOT_DECLARED, std::string("cursor ") + (name ? name : ""));
}

// Names match without regard to case because the map is keyed by the lower-case name. The pointer
// stays valid until that entry is erased, as std::map does not move its elements.
sql_cursor_state* Find(const char* name) {
    auto it = sql_client.cursors.find(sql_lower(name ? name : ""));
    return it == sql_client.cursors.end() ? nullptr : &it->second;
}

// Built from the serial, not the cursor's name, so a name with odd characters never gets into SQL
// text: serial 7 gives qz_cursor_7.
std::string SnapshotTable(const sql_cursor_state& c) {
    return "qz_cursor_" + std::to_string(c.serial);
}

// Undoes an OPEN but keeps text, scroll and serial, so the same declaration can be opened again.
// Calling it on a cursor that is not open is harmless.
void Release(sql_cursor_state& c) {
    if (c.keyed) {
        sql_keyed_release(c);
    } else {
        // Finalized before the drop: SQLite refuses to drop a table that a statement is still
        // reading.
        if (c.fetch) sqlite3_finalize(c.fetch);
        c.fetch = nullptr;
        if (c.open && sql_client.db) {
            std::string drop = "DROP TABLE IF EXISTS temp." + SnapshotTable(c);
            sqlite3_exec(sql_client.db, drop.c_str(), nullptr, nullptr, nullptr);
        }
    }
    c.keyed = false;
    c.open = false;
    c.row_count = 0;
    c.position = 0;
}

int32_t PrepareChecked(const std::string& sql, sqlite3_stmt** out) {
    return sql_prepare_one(sql, out, SQL_OP_READ);
}

// SELECT ... INTO TEMP is refused along with other kinds of statement, since it hands back no rows
// to fetch.
int32_t CheckedSelect(const std::string& text, sql_translation& tr) {
    tr = sql_translate(text);
    if (!tr.error.empty() || tr.kind != SQL_KIND_SELECT || tr.into_temp) {
        return sql_set_error(SQL_ERR_SYNTAX,
                             tr.error.empty() ? "a cursor needs a plain SELECT" : tr.error);
    }
    return 0;
}

// The copied snapshot: the query's rows in a temporary table numbered by position.
int32_t OpenCopied(sql_cursor_state& c, const std::string& select, int columns,
                   const sql_vars& inputs) {
    std::string table = SnapshotTable(c);
    std::string cols;
    // Three columns give "c1, c2, c3". Made-up names avoid clashes when the query selects
    // expressions or the same column name twice.
    for (int i = 1; i <= columns; ++i) cols += (i > 1 ? ", c" : "c") + std::to_string(i);
    // Untyped columns keep every value exactly as the query gave it.
    int32_t rc = sql_as_one_unit(false, SQL_OP_READ, [&]() -> int32_t {
        // The INSERT leaves qz_pos out, so SQLite numbers the rows itself, 1, 2, 3 ..., in the
        // order the query delivers them. Fetching by position relies on this unbroken run.
        std::string create =
            "CREATE TEMP TABLE " + table + " (qz_pos INTEGER PRIMARY KEY, " + cols + ")";
        int r = sqlite3_exec(sql_client.db, create.c_str(), nullptr, nullptr, nullptr);
        if (r != SQLITE_OK) return sql_engine_error(r, SQL_OP_READ);
        c.open = true;
        sqlite3_stmt* ins = nullptr;
        // Can only be prepared now, because it names the table just created.
        int32_t code =
            PrepareChecked("INSERT INTO temp." + table + " (" + cols + ") " + select, &ins);
        if (code < 0) return code;
        code = sql_bind_inputs(ins, inputs);
        if (code == 0) {
            r = sqlite3_step(ins);
            if (r != SQLITE_DONE) code = sql_engine_error(r, SQL_OP_READ);
        }
        c.row_count = sqlite3_changes64(sql_client.db);
        sqlite3_finalize(ins);
        return code;
    });
    if (rc < 0) {
        c.open = false;  // the savepoint took the snapshot table away again
        c.row_count = 0;
        return sql_set_result(rc, sql_comm_area.message);
    }
    // On failure the cursor still counts as open, which is what makes Release drop the table.
    if ((rc = PrepareChecked("SELECT " + cols + " FROM temp." + table + " WHERE qz_pos = ?1",
                             &c.fetch)) < 0) {
        Release(c);
        return rc;
    }
    return 0;
}

}  // namespace

int32_t sql_declare_cursor(const char* name, const std::string& text, bool scroll) {
    sql_clear_errd();
    if (!name || !*name) return NotDeclared(name);
    if (!sql_client.db) return sql_set_result(SQL_ERR_NOT_SELECTED);
    sql_translation tr;
    int32_t rc = CheckedSelect(text, tr);
    if (rc < 0) return rc;
    sqlite3_stmt* st = nullptr;
    // Prepared only to report a bad text at DECLARE. It comes before the earlier cursor of this
    // name is released, so a failed declaration leaves that one as it was.
    if ((rc = PrepareChecked(tr.text, &st)) < 0) return rc;
    sqlite3_finalize(st);
    std::string key = sql_lower(name);
    auto it = sql_client.cursors.find(key);
    if (it != sql_client.cursors.end()) {
        Release(it->second);
        sql_client.cursors.erase(it);
    }
    sql_cursor_state& c = sql_client.cursors[key];
    c.text = text;
    c.scroll = scroll;
    c.serial = ++sql_client.snapshot_serial;
    return sql_set_result(SQL_OK);
}

int32_t sql_open_cursor(const char* name, const sql_vars& inputs) {
    sql_clear_errd();
    if (!sql_client.db) return sql_set_result(SQL_ERR_NOT_SELECTED);
    sql_cursor_state* c = Find(name);
    if (!c) return NotDeclared(name);
    // The old snapshot goes first, so an OPEN that fails further down leaves the cursor closed.
    Release(*c);
    sql_translation tr;
    int32_t rc = CheckedSelect(c->text, tr);
    if (rc < 0) return rc;

    sqlite3_stmt* sel = nullptr;
    // Never stepped: it only supplies the column count, the decimal scales and the number of "?"s.
    if ((rc = PrepareChecked(tr.text, &sel)) < 0) return rc;
    c->scales = sql_column_scales(sel);
    int columns = sqlite3_column_count(sel);
    int parameters = sqlite3_bind_parameter_count(sel);
    sqlite3_finalize(sel);
    if (parameters != static_cast<int>(inputs.size())) {
        return sql_set_error(SQL_ERR_HOST_COUNT, std::to_string(parameters) + " wanted, " +
                                                     std::to_string(inputs.size()) + " given");
    }

    rc = sql_keyed_open(*c, tr.text, inputs);
    if (rc == 1) rc = OpenCopied(*c, tr.text, columns, inputs);
    if (rc < 0) return rc;
    c->position = 0;
    return sql_set_result(SQL_OK);
}

int32_t sql_fetch_scroll(const char* name, int direction, int32_t value, const sql_vars& outputs) {
    sql_clear_errd();
    sql_cursor_state* c = Find(name);
    if (!c) return NotDeclared(name);
    if (!c->open) {
        return sql_set_error(SQL_ERR_CURSOR_NOT_OPEN, std::string("cursor ") + name);
    }
    // 64 bits wide, so a relative move cannot overflow.
    int64_t target;
    switch (direction) {
    case SQL_FETCH_NEXT: target = c->position + 1; break;
    case SQL_FETCH_PREVIOUS: target = c->position - 1; break;
    case SQL_FETCH_FIRST: target = 1; break;
    case SQL_FETCH_LAST: target = c->row_count; break;
    case SQL_FETCH_CURRENT: target = c->position; break;
    case SQL_FETCH_ABSOLUTE: target = value; break;
    case SQL_FETCH_RELATIVE: target = c->position + value; break;
    default:
        return sql_set_result(SQL_ERR_SYNTAX, "A syntax error has occurred (fetch direction " +
                                                  std::to_string(direction) + ")");
    }
    // One test serves every direction. With 5 rows and position 5, NEXT aims at 6 and returns 100;
    // the position stays 5, so PREVIOUS then reads row 4. On an empty cursor FIRST aims at 1 and
    // LAST at 0, and both return 100.
    if (target < 1 || target > c->row_count) return sql_set_result(SQL_NOTFOUND);
    sqlite3_stmt* row = c->fetch;
    int r;
    if (c->keyed) {
        r = sql_keyed_step(*c, target, &row);
    } else {
        sqlite3_bind_int64(row, 1, target);
        r = sqlite3_step(row);
    }
    int32_t rc;
    if (r == SQLITE_ROW) {
        // Moved before the values are converted: after a conversion error the cursor stands on the
        // failing row, and NEXT goes on past it.
        c->position = target;
        rc = sql_store_outputs(row, outputs, c->scales);
    } else {
        rc = r == SQLITE_DONE ? SQL_NOTFOUND : sql_engine_error(r, SQL_OP_READ);
    }
    // Only after the outputs are stored, because the reset ends access to the row's values.
    // Without it the next bind on this statement would be refused.
    if (row) sqlite3_reset(row);
    // A negative code already has its message set; reporting it again here would overwrite that
    // text.
    if (rc < 0) return rc;
    return sql_set_result(rc);
}

int32_t sql_fetch_next(const char* name, const sql_vars& outputs) {
    return sql_fetch_scroll(name, SQL_FETCH_NEXT, 0, outputs);
}

// The declaration stays, so the cursor can be opened again without a new DECLARE.
int32_t sql_close_cursor(const char* name) {
    sql_clear_errd();
    sql_cursor_state* c = Find(name);
    if (!c) return NotDeclared(name);
    Release(*c);
    return sql_set_result(SQL_OK);
}
