#include "sql/sql_row_order.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <new>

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

// The key of one value; false for a value this sort does not order.
bool ValueKey(sqlite3_value* v, bool descending, uint64_t& key) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: key = 0; break;
    case SQLITE_INTEGER: {
        int64_t i = sqlite3_value_int64(v);
        if (i > kExactInDouble || i < -kExactInDouble) return false;
        key = NumberKey(static_cast<double>(i));
        break;
    }
    case SQLITE_FLOAT: key = NumberKey(sqlite3_value_double(v)); break;
    default: return false;
    }
    if (descending) key = ~key;
    return true;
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

// The rows being collected by the running statement, one at a time.
struct KeySink {
    bool (*add)(KeySink& sink, sqlite3_value** argv) = nullptr;
    const std::vector<bool>* descending = nullptr;
};

template <size_t Terms>
struct RowSink : KeySink {
    std::vector<Row<Terms>> rows;
    void ReleaseKeys() {}
    static bool Add(KeySink& sink, sqlite3_value** argv) {
        auto& self = static_cast<RowSink&>(sink);
        Row<Terms> row;
        row.id = sqlite3_value_int64(argv[0]);
        // Equal keys keep the order the rows were read, which is row id order for a scan.
        if (!self.rows.empty() && row.id <= self.rows.back().id) return false;
        for (size_t t = 0; t < Terms; ++t) {
            if (!ValueKey(argv[t + 1], (*self.descending)[t], row.key[t])) return false;
        }
        // No exception may pass through the engine's frames: a row that finds no memory ends
        // the collection instead.
        try {
            self.rows.push_back(row);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
};

// A text key: its first 8 bytes as a number that orders as they do (short texts padded with
// zero bytes), its length, and where the rest of it is kept.
struct TextRow {
    uint64_t prefix;
    uint32_t offset;
    uint32_t length;  // kNullText for NULL
    int64_t id;
};
constexpr uint32_t kNullText = 0xFFFFFFFFu;
// The most bytes of text kept beyond the first 8 of each: a hit table of long texts is left
// to the engine's sorter, which spills to a file, so memory stays flat.
constexpr size_t kTextBudget = size_t{16} << 20;

struct TextSink : KeySink {
    std::vector<TextRow> rows;
    std::vector<char> rest;
    void ReleaseKeys() { std::vector<char>().swap(rest); }
    static bool Add(KeySink& sink, sqlite3_value** argv) {
        auto& self = static_cast<TextSink&>(sink);
        TextRow row{0, 0, kNullText, sqlite3_value_int64(argv[0])};
        if (!self.rows.empty() && row.id <= self.rows.back().id) return false;
        int type = sqlite3_value_type(argv[1]);
        if (type == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_value_text(argv[1]);
            size_t n = static_cast<size_t>(sqlite3_value_bytes(argv[1]));
            if (!text || n >= kNullText) return false;
            for (size_t i = 0; i < 8; ++i) row.prefix = row.prefix << 8 | (i < n ? text[i] : 0);
            row.length = static_cast<uint32_t>(n);
            if (n > 8) {
                if (self.rest.size() + (n - 8) > kTextBudget) return false;
                row.offset = static_cast<uint32_t>(self.rest.size());
                try {
                    self.rest.insert(self.rest.end(), text + 8, text + n);
                } catch (const std::bad_alloc&) {
                    return false;
                }
            }
        } else if (type != SQLITE_NULL) {
            return false;
        }
        try {
            self.rows.push_back(row);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    // <0, 0 or >0 as a orders before, with or after b (ascending; NULL first).
    int Compare(const TextRow& a, const TextRow& b) const {
        if (a.length == kNullText || b.length == kNullText) {
            return (a.length == kNullText ? 0 : 1) - (b.length == kNullText ? 0 : 1);
        }
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        // Equal first bytes: a text of at most 8 bytes is the other's beginning (its padding
        // matched zero bytes), so the shorter comes first; longer texts go on byte by byte.
        if (a.length > 8 && b.length > 8) {
            size_t common = std::min(a.length, b.length) - 8;
            int c = std::memcmp(rest.data() + a.offset, rest.data() + b.offset, common);
            if (c != 0) return c;
        }
        return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
    }
};

// Runs the collecting statement into `sink`, sorts its rows with `before` and leaves their
// ids in *ids. The sink's keys go before the ids are made, so that both are never held.
template <class Sink, class Before>
bool CollectAndSort(sql_row_keys_target& target, sqlite3_stmt* st, Sink& sink, size_t expected_rows,
                    Before before, std::vector<int64_t>& ids) {
    try {
        sink.rows.reserve(expected_rows);
        target.sink = static_cast<KeySink*>(&sink);
        int r = sqlite3_step(st);
        target.sink = nullptr;
        if (r != SQLITE_ROW) return false;
        // A hit table is often filled through an index on the list's first column, in order.
        if (!std::is_sorted(sink.rows.begin(), sink.rows.end(), before))
            std::sort(sink.rows.begin(), sink.rows.end(), before);
        sink.ReleaseKeys();
        ids.clear();
        ids.reserve(sink.rows.size());
        for (const auto& row : sink.rows) ids.push_back(row.id);
        return true;
    } catch (const std::bad_alloc&) {
        target.sink = nullptr;
        return false;
    }
}

bool SortText(sql_row_keys_target& target, sqlite3_stmt* st, bool descending, size_t expected_rows,
              std::vector<int64_t>& ids) {
    TextSink sink;
    sink.add = &TextSink::Add;
    std::vector<bool> one_term(1, descending);
    sink.descending = &one_term;
    auto before = [&](const TextRow& a, const TextRow& b) {
        int c = sink.Compare(a, b);
        if (c != 0) return descending ? c > 0 : c < 0;
        return a.id < b.id;
    };
    return CollectAndSort(target, st, sink, expected_rows, before, ids);
}

void RowKeysStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    KeySink* sink =
        static_cast<KeySink*>(static_cast<sql_row_keys_target*>(sqlite3_user_data(ctx))->sink);
    if (!sink || argc != static_cast<int>(sink->descending->size()) + 1 ||
        !sink->add(*sink, argv)) {
        sqlite3_result_error(ctx, "qz_row_keys: keys this sort does not order", -1);
    }
}

void RowKeysFinal(sqlite3_context* ctx) { sqlite3_result_null(ctx); }

template <size_t Terms>
bool Sort(sql_row_keys_target& target, sqlite3_stmt* st, const std::vector<bool>& descending,
          size_t expected_rows, std::vector<int64_t>& ids) {
    RowSink<Terms> sink;
    sink.add = &RowSink<Terms>::Add;
    sink.descending = &descending;
    return CollectAndSort(target, st, sink, expected_rows, std::less<Row<Terms>>(), ids);
}

}  // namespace

void sql_register_row_keys(sqlite3* db, sql_row_keys_target* target) {
    sqlite3_create_function(db, "qz_row_keys", -1, SQLITE_UTF8, target, nullptr, RowKeysStep,
                            RowKeysFinal);
}

bool sql_sort_row_ids(sql_row_keys_target& target, sqlite3_stmt* st,
                      const std::vector<bool>& descending, bool text, size_t expected_rows,
                      std::vector<int64_t>& ids) {
    if (text)
        return descending.size() == 1 && SortText(target, st, descending[0], expected_rows, ids);
    switch (descending.size()) {
    case 1: return Sort<1>(target, st, descending, expected_rows, ids);
    case 2: return Sort<2>(target, st, descending, expected_rows, ids);
    case 3: return Sort<3>(target, st, descending, expected_rows, ids);
    default: return false;
    }
}
