// Putting a keyed cursor's row ids in ORDER BY order in memory (internal to the client).
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Steps `st` (bound, not yet stepped), whose columns are the row id and then one value for
// each ORDER BY term, and leaves the row ids in *ids in the order SQLite's ORDER BY gives:
// NULL first, numbers by value, DESC terms reversed, equal keys in the order the rows were
// read. Sorting plain numbers here is quicker than the engine's general sorter.
// False when the keys are not for this sort (a text or blob value, more than three terms,
// rows not read in row id order) or stepping failed: the caller lets the engine sort.
bool sql_sort_row_ids(sqlite3_stmt* st, const std::vector<bool>& descending, size_t expected_rows,
                     std::vector<int64_t>& ids);
