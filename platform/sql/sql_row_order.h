// Putting a keyed cursor's row ids in ORDER BY order in memory (internal to the client).
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the aggregate of a connection hands its rows: the sort that steps the statement
// points `sink` at its collection for the time of the step. One per connection, given to
// the aggregate as its user data.
struct sql_row_keys_target {
    void* sink = nullptr;
};

// Registers the aggregate qz_row_keys(rowid, key1 [, key2 [, key3]]) on the connection: it
// hands each row to the sort below through `target`, inside the engine, so the rows need
// not come back one by one.
void sql_register_row_keys(sqlite3* db, sql_row_keys_target* target);

// Steps `st`, a bound "SELECT qz_row_keys(<row id>, <one value per ORDER BY term>) FROM ...",
// and leaves the row ids in *ids in the order SQLite's ORDER BY gives: NULL first, numbers by
// value, texts byte by byte (the BINARY collation), DESC terms reversed, equal keys in the
// order the rows were read. Sorting here is quicker than the engine's general sorter.
// `text`: one term, a text column; else one to three terms of numbers.
// False when the keys are not for this sort (a value of another kind, too many terms, texts
// that need more memory than a bounded amount, rows not read in row id order) or stepping
// failed: the caller lets the engine sort.
// `target` is the one the statement's connection registered the aggregate with.
bool sql_sort_row_ids(sql_row_keys_target& target, sqlite3_stmt* st,
                      const std::vector<bool>& descending, bool text, size_t expected_rows,
                      std::vector<int64_t>& ids);
