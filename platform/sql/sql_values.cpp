// Host variables in and out: CHAR padding and cutting, NULL as the run-time sees it,
// integer ranges, exact decimals.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sql/sql_client_state.h"

namespace {

// kPow10[i] is 10 to the power i, for i from 0 to 18, so a scale has to be known to lie in that
// range before it is used as an index.
const int64_t kPow10[] = {1LL,
                          10LL,
                          100LL,
                          1000LL,
                          10000LL,
                          100000LL,
                          1000000LL,
                          10000000LL,
                          100000000LL,
                          1000000000LL,
                          10000000000LL,
                          100000000000LL,
                          1000000000000LL,
                          10000000000000LL,
                          100000000000000LL,
                          1000000000000000LL,
                          10000000000000000LL,
                          100000000000000000LL,
                          1000000000000000000LL};
// Any number of 18 digits fits an int64_t; with 19 digits some do not, as the largest int64_t is
// about 9.2e18.
const int kMaxDigits = 18;

// Parses "[-]digits[.digits][e[+-]digits]" into an exact decimal rounded (half away from
// zero) to at most `max_scale` decimals; max_scale < 0 keeps every decimal given. False
// when the text is no number or needs more than 18 digits.
bool ParseDecimal(const char* s, int max_scale, sql_decimal& out) {
    while (*s == ' ') ++s;
    bool neg = false;
    if (*s == '-' || *s == '+') neg = *s++ == '-';
    std::string digits;
    // Number of digits before the decimal point, -1 until one is seen. A second point ends the
    // loop and then fails the test for leftover text.
    int point = -1;
    for (; *s; ++s) {
        if (*s >= '0' && *s <= '9')
            digits += *s;
        else if (*s == '.' && point < 0)
            point = static_cast<int>(digits.size());
        else
            break;
    }
    if (digits.empty()) return false;
    int exponent = 0;
    if (*s == 'e' || *s == 'E') {
        char* end = nullptr;
        exponent = static_cast<int>(std::strtol(s + 1, &end, 10));
        if (end == s + 1) return false;
        s = end;
    }
    while (*s == ' ') ++s;
    if (*s) return false;
    if (point < 0) point = static_cast<int>(digits.size());
    // The exponent moves the point: 1.5e3 has digits 15, point 1 and exponent 3, so scale is 2 - 1
    // - 3 = -2; two zeros are appended and the result is 1500 with scale 0.
    int scale = static_cast<int>(digits.size()) - point - exponent;
    if (scale < 0) {
        digits.append(static_cast<size_t>(-scale), '0');
        scale = 0;
    }
    bool round_up = false;
    if (max_scale >= 0 && scale > max_scale) {
        // 2.345 cut to two decimals: digits 2345, scale 3, keep 3. The first digit cut is 5, so
        // round_up is set and 234 later becomes 235. The sign is applied last, so -2.345 gives
        // -2.35.
        size_t keep = digits.size() - static_cast<size_t>(scale - max_scale);
        round_up = digits[keep] >= '5';
        digits.resize(keep);
        scale = max_scale;
    }
    // Leading zeros go before the digits are counted, as they take up no precision. Nothing left,
    // as for 0 or for .5 cut to no decimals, counts as 0.
    size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    if (static_cast<int>(digits.size()) > kMaxDigits) return false;
    int64_t units = std::strtoll(digits.c_str(), nullptr, 10);
    if (round_up) {
        // Adding one to eighteen nines would need a nineteenth digit.
        if (units == kPow10[kMaxDigits] - 1) return false;
        ++units;
    }
    out.units = neg ? -units : units;
    out.scale = static_cast<int16_t>(scale);
    out.is_null = false;
    return true;
}

// "DECIMAL(15,2)" -> 2; "DECIMAL(15)", "DECIMAL" or another type -> -1.
int DeclaredScale(const std::string& decltype_text) {
    std::string t = sql_lower(decltype_text);
    if (t.rfind("decimal", 0) != 0 && t.rfind("numeric", 0) != 0 && t.rfind("money", 0) != 0)
        return -1;
    size_t comma = t.find(',');
    // MONEY without a scale means two decimals, also when a precision is given: MONEY(10) gives 2.
    if (comma == std::string::npos) return t.rfind("money", 0) == 0 ? 2 : -1;
    return std::atoi(t.c_str() + comma + 1);
}

// One result column, read where it stands: the statement's current row, or a value kept
// after the statement moved on. Each accessor converts the column at most once.
struct Cell {
    // value decides the source: when it is null the accessors read column of stmt, otherwise stmt
    // and column are not used. A Cell frees neither pointer.
    sqlite3_stmt* stmt;
    int column;
    sqlite3_value* value;
    int Type() const {
        return value ? sqlite3_value_type(value) : sqlite3_column_type(stmt, column);
    }
    int64_t Int64() const {
        return value ? sqlite3_value_int64(value) : sqlite3_column_int64(stmt, column);
    }
    double Double() const {
        return value ? sqlite3_value_double(value) : sqlite3_column_double(stmt, column);
    }
    const char* Text() const {
        const unsigned char* t =
            value ? sqlite3_value_text(value) : sqlite3_column_text(stmt, column);
        return reinterpret_cast<const char*>(t);
    }
    // After Text(): its length in bytes.
    int Bytes() const {
        return value ? sqlite3_value_bytes(value) : sqlite3_column_bytes(stmt, column);
    }
};

int32_t StoreInteger(const host_variable& v, const Cell& val) {
    // The lowest value of each type is the NULL marker, so the range starts one above it. A real
    // -32768 for a SQL_SMALLINT is refused rather than stored as NULL.
    int64_t lo = v.type == SQL_SMALLINT ? -32767 : -2147483647LL;
    int64_t hi = -lo;
    int32_t range_error = v.type == SQL_SMALLINT ? SQL_ERR_SMALLINT_RANGE : SQL_ERR_INTEGER_RANGE;
    int64_t value = 0;
    switch (val.Type()) {
    case SQLITE_NULL:
        if (v.type == SQL_SMALLINT)
            *static_cast<int16_t*>(v.data) = INT16_MIN;
        else
            *static_cast<int32_t*>(v.data) = INT32_MIN;
        return 0;
    case SQLITE_INTEGER: value = val.Int64(); break;
    case SQLITE_FLOAT: {
        // The fraction is dropped toward zero, 2.9 to 2 and -2.9 to -2. The range test is a
        // negation so that NaN fails it too, and it comes before the cast, which is undefined for
        // a double that int64_t cannot hold.
        double d = std::trunc(val.Double());
        if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) {
            return sql_set_result(range_error);
        }
        value = static_cast<int64_t>(d);
        break;
    }
    default: {
        sql_decimal d;
        const char* text = val.Text();
        if (!text || !ParseDecimal(text, 0, d)) {
            return sql_set_error(SQL_ERR_NOT_NUMERIC,
                                 std::string("\"") + (text ? text : "") + "\"");
        }
        value = d.units;
    }
    }
    if (value < lo || value > hi) return sql_set_result(range_error);
    if (v.type == SQL_SMALLINT)
        *static_cast<int16_t*>(v.data) = static_cast<int16_t>(value);
    else
        *static_cast<int32_t*>(v.data) = static_cast<int32_t>(value);
    return 0;
}

// `declared_scale` is the column's declared DECIMAL scale, -1 when it has none.
int32_t StoreDecimal(const host_variable& v, const Cell& val, int declared_scale) {
    sql_decimal* out = static_cast<sql_decimal*>(v.data);
    // For a decimal, size is the number of decimals the variable asks for; a negative size leaves
    // it to the column, and if that has none either, the value keeps its own decimals.
    int scale = v.size >= 0 ? v.size : declared_scale;
    int type = val.Type();
    if (type == SQLITE_NULL) {
        *out = sql_decimal{0, static_cast<int16_t>(scale < 0 ? 0 : scale), true};
        return 0;
    }
    sql_decimal d;
    if (type == SQLITE_INTEGER && scale >= 0 && scale <= kMaxDigits) {
        // A whole number well inside the precision needs no text: it is exact as it stands.
        int64_t units = val.Int64();
        // The limit keeps the scaled result below 10 to the 18th: at scale 2 it is 10 to the 16th,
        // and 15 is stored as units 1500. Larger numbers go through the text below.
        int64_t limit = kPow10[kMaxDigits - scale];
        if (units < limit && units > -limit) {
            *out = sql_decimal{units * kPow10[scale], static_cast<int16_t>(scale), false};
            return 0;
        }
    }
    char buf[64];
    const char* text = buf;
    if (type == SQLITE_INTEGER) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(val.Int64()));
    } else if (type == SQLITE_FLOAT) {
        // 15 significant digits give back exactly the decimal that was stored as a double.
        std::snprintf(buf, sizeof buf, "%.15g", val.Double());
    } else {
        text = val.Text();
    }
    if (!text || !ParseDecimal(text, scale, d)) {
        // Tells a number with too many digits from text that is no number: 12345678901234567.89 at
        // scale 2 needs 19 digits and fails, but parses with 17 at scale 0, so it is a range
        // error.
        bool numeric = text && ParseDecimal(text, 0, d);
        return sql_set_result(numeric ? SQL_ERR_DECIMAL_RANGE : SQL_ERR_NOT_NUMERIC);
    }
    // Bring a value with fewer decimals up to the scale asked for.
    while (scale >= 0 && d.scale < scale) {
        if (d.units > kPow10[kMaxDigits] / 10 || d.units < -kPow10[kMaxDigits] / 10) {
            return sql_set_result(SQL_ERR_DECIMAL_RANGE);
        }
        d.units *= 10;
        ++d.scale;
    }
    *out = d;
    return 0;
}

// The buffer needs size + 1 bytes: the text is cut or padded with blanks to size, then a zero byte
// follows. NULL is written as an empty string, which sql_bind_inputs reads back as NULL; an empty
// text is padded to blanks and so stays different.
void StoreChar(const host_variable& v, const Cell& val) {
    char* buf = static_cast<char*>(v.data);
    int width = v.size < 0 ? 0 : v.size;
    if (val.Type() == SQLITE_NULL) {
        buf[0] = '\0';
        return;
    }
    const char* text = val.Text();
    int len = text ? val.Bytes() : 0;
    int n = len < width ? len : width;
    if (n > 0) std::memcpy(buf, text, static_cast<size_t>(n));
    std::memset(buf + n, ' ', static_cast<size_t>(width - n));
    buf[width] = '\0';
}

int32_t StoreCells(sqlite3_stmt* stmt, const std::vector<sqlite3_value*>* values, int columns,
                   const sql_vars& outputs, const std::vector<int>& scales) {
    // Fewer variables than columns are allowed and the spare columns are ignored. More are refused
    // before anything is written.
    if (static_cast<int>(outputs.size()) > columns) {
        return sql_set_error(SQL_ERR_HOST_COUNT, std::to_string(columns) + " columns, " +
                                                     std::to_string(outputs.size()) + " variables");
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        const host_variable& v = outputs[i];
        Cell val{stmt, static_cast<int>(i), values ? (*values)[i] : nullptr};
        int32_t rc = 0;
        switch (v.type) {
        case SQL_CHAR: StoreChar(v, val); break;
        case SQL_SMALLINT:
        case SQL_INTEGER: rc = StoreInteger(v, val); break;
        case SQL_DATE: {
            // A date uses the same 32-bit slot, range and NULL marker as an integer.
            host_variable as_int{SQL_INTEGER, v.data, 0};
            rc = StoreInteger(as_int, val);
            break;
        }
        case SQL_DECIMAL: rc = StoreDecimal(v, val, i < scales.size() ? scales[i] : -1); break;
        }
        if (rc < 0) return rc;
    }
    return 0;
}

}  // namespace

std::vector<int> sql_column_scales(sqlite3_stmt* stmt) {
    std::vector<int> scales;
    int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        // SQLite gives a null declared type for an expression, which has no table column behind
        // it; such a result column gets -1.
        const char* t = sqlite3_column_decltype(stmt, i);
        scales.push_back(t ? DeclaredScale(t) : -1);
    }
    return scales;
}

int32_t sql_bind_inputs(sqlite3_stmt* stmt, const sql_vars& inputs) {
    int expected = sqlite3_bind_parameter_count(stmt);
    // Values are matched to the parameters by position, so the counts must agree before the first
    // one is bound.
    if (expected != static_cast<int>(inputs.size())) {
        return sql_set_error(SQL_ERR_HOST_COUNT, std::to_string(expected) + " wanted, " +
                                                     std::to_string(inputs.size()) + " given");
    }
    for (int i = 0; i < expected; ++i) {
        const host_variable& v = inputs[static_cast<size_t>(i)];
        int p = i + 1;
        int rc = SQLITE_OK;
        switch (v.type) {
        case SQL_CHAR: {
            const char* text = static_cast<const char*>(v.data);
            // A positive size bounds the scan, so a buffer filled to the end needs no zero byte.
            // With size 0 or less the text must end in one.
            size_t len = text == nullptr ? 0
                         : v.size > 0    ? strnlen(text, static_cast<size_t>(v.size))
                                         : std::strlen(text);
            // The test comes before the trailing blanks are cut; afterwards an all-blank value
            // would look like NULL.
            if (len == 0) {
                rc = sqlite3_bind_null(stmt, p);
                break;
            }
            while (len > 0 && text[len - 1] == ' ') --len;
            // Blanks only are a value: the empty text, not NULL.
            rc = sqlite3_bind_text(stmt, p, len ? text : "", static_cast<int>(len),
                                   SQLITE_TRANSIENT);
            break;
        }
        case SQL_SMALLINT: {
            int16_t x = *static_cast<const int16_t*>(v.data);
            rc = x == INT16_MIN ? sqlite3_bind_null(stmt, p) : sqlite3_bind_int(stmt, p, x);
            break;
        }
        case SQL_INTEGER:
        case SQL_DATE: {
            int32_t x = *static_cast<const int32_t*>(v.data);
            rc = x == INT32_MIN ? sqlite3_bind_null(stmt, p) : sqlite3_bind_int(stmt, p, x);
            break;
        }
        case SQL_DECIMAL: {
            const sql_decimal& d = *static_cast<const sql_decimal*>(v.data);
            if (d.is_null) {
                rc = sqlite3_bind_null(stmt, p);
            } else if (d.scale < 0 || d.scale > kMaxDigits) {
                return sql_set_result(SQL_ERR_DECIMAL_RANGE);
            } else if (d.units % kPow10[d.scale] == 0) {
                // A whole value is bound as an integer and so stays exact: units 1500 at scale 2
                // give 15.
                rc = sqlite3_bind_int64(stmt, p, d.units / kPow10[d.scale]);
            } else {
                // The nearest double to the exact decimal text; DECIMAL columns store numbers.
                int64_t mag = d.units < 0 ? -d.units : d.units;
                std::string digits = std::to_string(mag);
                // Zeros are put in front until one digit stands before the point: units 5 at scale
                // 2 become 005, then 0.05.
                if (digits.size() <= static_cast<size_t>(d.scale))
                    digits.insert(0, d.scale + 1 - digits.size(), '0');
                digits.insert(digits.size() - static_cast<size_t>(d.scale), ".");
                if (d.units < 0) digits.insert(0, "-");
                rc = sqlite3_bind_double(stmt, p, std::strtod(digits.c_str(), nullptr));
            }
            break;
        }
        }
        if (rc != SQLITE_OK) return sql_engine_error(rc, SQL_OP_READ);
    }
    return 0;
}

int32_t sql_store_outputs(sqlite3_stmt* stmt, const sql_vars& outputs,
                          const std::vector<int>& scales) {
    return StoreCells(stmt, nullptr, sqlite3_column_count(stmt), outputs, scales);
}

// The pointers in values must not be null, since Cell would then turn to the statement, which is
// null here.
int32_t sql_store_values(const std::vector<sqlite3_value*>& values, const sql_vars& outputs,
                         const std::vector<int>& scales) {
    return StoreCells(nullptr, &values, static_cast<int>(values.size()), outputs, scales);
}
