// Putting a keyed cursor's row ids in ORDER BY order in memory (internal to the client).
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Registers the aggregate qz_row_keys(rowid, key1 [, key2 [, key3]]) on the connection: it
// hands each row to the sort below, inside the engine, so the rows need not come back one
// by one.
void sql_register_row_keys(sqlite3* db);

// Steps `st`, a bound "SELECT qz_row_keys(<row id>, <one value per ORDER BY term>) FROM ...",
// and leaves the row ids in *ids in the order SQLite's ORDER BY gives: NULL first, numbers by
// value, DESC terms reversed, equal keys in the order the rows were read. Sorting plain
// numbers here is quicker than the engine's general sorter.
// False when the keys are not for this sort (a text or blob value, more than three terms,
// rows not read in row id order) or stepping failed: the caller lets the engine sort.
bool sql_sort_row_ids(sqlite3_stmt* st, const std::vector<bool>& descending, size_t expected_rows,
                      std::vector<int64_t>& ids);
