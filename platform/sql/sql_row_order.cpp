#include "sql/sql_row_order.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr uint64_t kSign = 0x8000000000000000ULL;
constexpr int64_t kExactInDouble = 1LL << 53;

// A number as an unsigned key that orders as the number does. NULL is 0, below every
// number (no number encodes to 0: that would be a NaN, which SQLite stores as NULL).
uint64_t NumberKey(double d) {
  if (d == 0) d = 0.0;  // -0.0 equals 0.0
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return (bits & kSign) ? ~bits : bits | kSign;
}

template <size_t Terms>
struct Row {
  std::array<uint64_t, Terms> key;
  int64_t id;
  bool operator<(const Row& o) const {
    if (key != o.key) return key < o.key;
    return id < o.id;
  }
};

template <size_t Terms>
bool Sort(sqlite3_stmt* st, const std::vector<bool>& descending, size_t expected_rows, std::vector<int64_t>& ids) {
  std::vector<Row<Terms>> rows;
  rows.reserve(expected_rows);
  int r;
  while ((r = sqlite3_step(st)) == SQLITE_ROW) {
    Row<Terms> row;
    row.id = sqlite3_column_int64(st, 0);
    // Equal keys keep the order the rows were read, which is row id order for a scan.
    if (!rows.empty() && row.id <= rows.back().id) return false;
    for (size_t t = 0; t < Terms; ++t) {
      int col = static_cast<int>(t) + 1;
      uint64_t key = 0;
      switch (sqlite3_column_type(st, col)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: {
          int64_t v = sqlite3_column_int64(st, col);
          if (v > kExactInDouble || v < -kExactInDouble) return false;
          key = NumberKey(static_cast<double>(v));
          break;
        }
        case SQLITE_FLOAT: key = NumberKey(sqlite3_column_double(st, col)); break;
        default: return false;
      }
      row.key[t] = descending[t] ? ~key : key;
    }
    rows.push_back(row);
  }
  if (r != SQLITE_DONE) return false;
  std::sort(rows.begin(), rows.end());
  ids.clear();
  ids.reserve(rows.size());
  for (const Row<Terms>& row : rows) ids.push_back(row.id);
  return true;
}

}  // namespace

bool sql_sort_row_ids(sqlite3_stmt* st, const std::vector<bool>& descending, size_t expected_rows,
                     std::vector<int64_t>& ids) {
  switch (descending.size()) {
    case 1: return Sort<1>(st, descending, expected_rows, ids);
    case 2: return Sort<2>(st, descending, expected_rows, ids);
    case 3: return Sort<3>(st, descending, expected_rows, ids);
    default: return false;
  }
}
