// Keyed cursors: a query that reads one temporary table row by row (the hit list's
// " select rowid , * from hittable order by ...") keeps only the row ids in cursor order,
// 8 bytes a row, instead of a second copy of every row. A fetch reads its row by id.
//
// The snapshot holds because a temporary table can only be changed by this connection:
// while the cursor is open, triggers copy each row that is about to be updated or
// deleted, as it was, into the cursor's kept table, and a fetch reads a row from there
// first once anything has changed. Before the table is dropped, or a statement changes
// every row, all its rows go there at once and the triggers go away.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "sql/sql_client_state.h"
#include "sql/sql_row_order.h"

namespace {

std::string KeptTable(const sql_cursor_state& c) { return "qz_kept_" + std::to_string(c.serial); }
std::string KeepTrigger(const sql_cursor_state& c, const char* event) {
    return "qz_keep_" + std::to_string(c.serial) + "_" + event;
}

std::string DropTriggers(const sql_cursor_state& c) {
    return "DROP TRIGGER IF EXISTS temp." + KeepTrigger(c, "UPDATE") +
           "; DROP TRIGGER IF EXISTS temp." + KeepTrigger(c, "DELETE") + ";";
}

int Exec(const std::string& sql) {
    return sqlite3_exec(sql_client.db, sql.c_str(), nullptr, nullptr, nullptr);
}

// The columns of a temporary table and a name its row id answers to ("" when the table
// has columns of all three names).
struct TableShape {
    std::vector<std::string> columns;
    std::string rowid;
};

bool ReadShape(const std::string& table, TableShape& shape) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(sql_client.db, "SELECT name FROM pragma_table_info(?1, 'temp')", -1, &st,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        shape.columns.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    for (const char* alias : {"rowid", "_rowid_", "oid"}) {
        bool taken = std::any_of(shape.columns.begin(), shape.columns.end(),
                                 [&](const std::string& col) { return sql_lower(col) == alias; });
        if (!taken) {
            shape.rowid = alias;
            break;
        }
    }
    return !shape.columns.empty() && !shape.rowid.empty();
}

// "(rowid, "a", "b")" and "rowid, "a", "b"" with `prefix` before each name.
std::string ColumnList(const TableShape& shape, const std::string& prefix) {
    std::string out = prefix + shape.rowid;
    for (const std::string& col : shape.columns) out += ", " + prefix + sql_quoted_name(col);
    return out;
}

// Does a column declared `type` hold numbers (INTEGER, REAL or NUMERIC affinity)?
bool NumericAffinity(const char* type) {
    std::string t = sql_lower(type ? type : "");
    if (t.find("int") != std::string::npos) return true;
    if (t.empty() || t.find("char") != std::string::npos || t.find("clob") != std::string::npos ||
        t.find("text") != std::string::npos || t.find("blob") != std::string::npos) {
        return false;
    }
    return true;
}

// Is the column of a temporary table declared as text and compared byte by byte?
bool BinaryText(const std::string& table, const std::string& column) {
    const char* type = nullptr;
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(sql_client.db, "temp", table.c_str(), column.c_str(), &type,
                                      &collation, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    std::string t = sql_lower(type ? type : "");
    bool text = t.find("char") != std::string::npos || t.find("clob") != std::string::npos ||
                t.find("text") != std::string::npos;
    return text && t.find("int") == std::string::npos && collation &&
           sql_lower(collation) == "binary";
}

sqlite3_stmt* PrepareBound(const std::string& sql, const sql_vars& inputs) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(sql_client.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return nullptr;
    if (sql_bind_inputs(st, inputs) != 0) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

// An upper bound of the rows a query over `table` can give, for reserving memory: its
// highest row id (rows are numbered from 1 as they are inserted).
size_t ExpectedRows(const std::string& table) {
    sqlite3_stmt* st = nullptr;
    size_t n = 0;
    std::string sql = "SELECT max(rowid) FROM temp." + sql_quoted_name(table);
    if (sqlite3_prepare_v2(sql_client.db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        int64_t top = sqlite3_column_int64(st, 0);
        n = top > 0 ? static_cast<size_t>(std::min<int64_t>(top, int64_t{1} << 22)) : 0;
    }
    sqlite3_finalize(st);
    return n;
}

// The row ids of the query's rows in its order: sorted here when every ORDER BY term is a
// plain column of numbers, or the one term a plain text column, else by the engine.
bool ReadRowIds(const std::string& id, const std::string& from_where, const sql_select_parts& parts,
                const std::string& table, const sql_vars& inputs, std::vector<int64_t>& ids) {
    size_t expected = ExpectedRows(parts.table);
    bool plain = !parts.order.empty();
    std::string keys;
    std::vector<bool> descending;
    for (const sql_order_term& term : parts.order) {
        plain = plain && !term.column.empty();
        keys += ", " + table + "." + sql_quoted_name(term.column);
        descending.push_back(term.descending);
    }
    if (plain) {
        // The declared types of the key columns first: numbers, or one text compared byte by byte.
        sqlite3_stmt* st =
            PrepareBound("SELECT " + keys.substr(2) + from_where + " LIMIT 0", inputs);
        bool numeric = st != nullptr;
        for (int i = 0; st && i < sqlite3_column_count(st); ++i) {
            numeric = numeric && NumericAffinity(sqlite3_column_decltype(st, i));
        }
        sqlite3_finalize(st);
        bool text =
            !numeric && parts.order.size() == 1 && BinaryText(parts.table, parts.order[0].column);
        st = numeric || text
                 ? PrepareBound("SELECT qz_row_keys(" + id + keys + ")" + from_where, inputs)
                 : nullptr;
        bool sorted =
            st && sql_sort_row_ids(sql_client.row_keys, st, descending, text, expected, ids);
        sqlite3_finalize(st);
        if (sorted) return true;
        ids.clear();
    }
    std::string order;
    for (const sql_order_term& term : parts.order) {
        order += (order.empty() ? " ORDER BY " : ", ") + term.expression +
                 (term.descending ? " DESC" : "");
    }
    sqlite3_stmt* st = PrepareBound("SELECT " + id + from_where + order, inputs);
    if (!st) return false;
    int r = SQLITE_NOMEM;
    try {
        ids.reserve(expected);
        while ((r = sqlite3_step(st)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
    } catch (const std::bad_alloc&) {
        r = SQLITE_NOMEM;  // the copied snapshot needs no memory for its rows
    }
    sqlite3_finalize(st);
    return r == SQLITE_DONE;
}

void Finalize(sqlite3_stmt*& st) {
    if (st) sqlite3_finalize(st);
    st = nullptr;
}

}  // namespace

int32_t sql_keyed_open(sql_cursor_state& c, const std::string& select, const sql_vars& inputs) {
    sql_select_parts parts;
    if (!sql_split_select(select, parts) || !sql_is_temp_table(parts.table)) return 1;
    TableShape shape;
    if (!ReadShape(parts.table, shape)) return 1;
    const std::string table = sql_quoted_name(parts.table);
    const std::string from = " FROM temp." + table + " AS " + table;
    const std::string id = table + "." + shape.rowid;

    std::vector<int64_t> ids;
    if (!ReadRowIds(id, from + (parts.where.empty() ? "" : " WHERE " + parts.where), parts, table,
                    inputs, ids)) {
        return 1;  // the copied snapshot runs the query again and reports what is wrong with it
    }

    const std::string kept = KeptTable(c);
    std::string saved = "INSERT OR IGNORE INTO " + kept + " (" + ColumnList(shape, "") +
                        ") VALUES (" + ColumnList(shape, "OLD.") + ");";
    int32_t rc = sql_as_one_unit(false, SQL_OP_READ, [&]() -> int32_t {
        int r = Exec("CREATE TEMP TABLE " + kept + " AS SELECT * FROM temp." + table + " WHERE 0");
        for (const char* event : {"UPDATE", "DELETE"}) {
            if (r == SQLITE_OK) {
                r = Exec("CREATE TEMP TRIGGER " + KeepTrigger(c, event) + " BEFORE " + event +
                         " ON " + table + " BEGIN " + saved + " END");
            }
        }
        if (r != SQLITE_OK) return sql_engine_error(r, SQL_OP_READ);
        int32_t code = sql_prepare_one("SELECT " + parts.columns + from + " WHERE " + id + " = ?1",
                                       &c.fetch, SQL_OP_READ);
        if (code == 0) {
            code = sql_prepare_one("SELECT " + parts.columns + " FROM temp." + kept + " AS " +
                                       table + " WHERE " + id + " = ?1",
                                   &c.fetch_kept, SQL_OP_READ);
        }
        return code;
    });
    if (rc < 0) {
        Finalize(c.fetch);
        Finalize(c.fetch_kept);
        return rc;
    }
    c.keyed = true;
    c.open = true;
    c.source = sql_lower(parts.table);
    c.all_kept = false;
    c.rowids = std::move(ids);
    c.row_count = static_cast<int64_t>(c.rowids.size());
    c.changes_at_open = sqlite3_total_changes64(sql_client.db);
    return 0;
}

int sql_keyed_step(sql_cursor_state& c, int64_t position, sqlite3_stmt** row) {
    int64_t id = c.rowids[static_cast<size_t>(position - 1)];
    // Nothing can be in the kept table before the connection has changed a row.
    if (c.all_kept || sqlite3_total_changes64(sql_client.db) != c.changes_at_open) {
        sqlite3_bind_int64(c.fetch_kept, 1, id);
        int r = sqlite3_step(c.fetch_kept);
        *row = c.fetch_kept;
        if (r != SQLITE_DONE || c.all_kept) return r;
        sqlite3_reset(c.fetch_kept);
    }
    *row = c.fetch;
    sqlite3_bind_int64(c.fetch, 1, id);
    return sqlite3_step(c.fetch);
}

void sql_keyed_release(sql_cursor_state& c) {
    Finalize(c.fetch);
    Finalize(c.fetch_kept);
    if (c.open && sql_client.db) {
        Exec(DropTriggers(c) + " DROP TABLE IF EXISTS temp." + KeptTable(c));
    }
    std::vector<int64_t>().swap(c.rowids);
    c.source.clear();
    c.all_kept = false;
}

int32_t sql_keyed_keep_all(const std::string& table) {
    const std::string name = sql_lower(table);
    for (auto& [cursor_name, c] : sql_client.cursors) {
        if (!c.open || !c.keyed || c.all_kept || c.source != name) continue;
        TableShape shape;
        if (!ReadShape(table, shape)) continue;
        int r = Exec("INSERT OR IGNORE INTO temp." + KeptTable(c) + " (" + ColumnList(shape, "") +
                     ") SELECT " + ColumnList(shape, "") + " FROM temp." + sql_quoted_name(table));
        if (r == SQLITE_OK) r = Exec(DropTriggers(c));
        if (r != SQLITE_OK) return sql_engine_error(r, SQL_OP_TABLE);
        Finalize(c.fetch);
        c.all_kept = true;
    }
    return 0;
}
