// DECIMAL(p,s): an exact decimal number, coefficient / 10^scale, with at most 32 digits.
//
// A declared variable carries its precision and scale; assigning to it with dec_assign()
// rounds half away from zero to its scale, and a value with more integer digits than the
// declaration allows is the run-time's error -1226. Arithmetic is exact: + and - keep the
// larger scale, * adds the scales; / gives as many decimals as 32 digits leave room for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fgl/fgl_value.h"
#include "sql/sql.h"

constexpr int fgl_decimal_max_digits = 32;

struct fgl_decimal {
    __int128 coef = 0;
    int16_t scale = 0;
    int16_t precision = fgl_decimal_max_digits;  // declared digits (display width, overflow)
    bool null = true;

    fgl_decimal() = default;
    // A declared DECIMAL(p,s) variable, NULL until assigned.
    static fgl_decimal declare(int precision, int scale);
    static fgl_decimal from_int(int64_t v);
    bool is_null() const { return null; }
};

// Text such as "-1234.50", " 17 ", "1e3" is not taken (no exponent). Leading and trailing
// blanks are allowed; all blanks and the empty text give NULL; anything else that is not a
// number gives nothing (std::nullopt), so the caller chooses its error.
std::optional<fgl_decimal> dec_from_text(std::string_view text);
// The number without leading blanks, with exactly `scale` decimals: "1234.50", "-7", "0.05".
// NULL gives the empty text.
std::string dec_to_text(const fgl_decimal& d);

// target := value, rounded to target's scale. False (target unchanged) when the value does
// not fit target's precision; callers in 4GL code then stop with -1226.
bool dec_assign(fgl_decimal& target, const fgl_decimal& value);
// The value rounded half away from zero to `scale` decimals.
fgl_decimal dec_round(const fgl_decimal& d, int scale);
// Truncated to an integer (as storing in a SMALLINT/INTEGER does: 36.5 gives 36); nullopt
// for NULL or a value outside int64.
std::optional<int64_t> dec_to_int(const fgl_decimal& d);

// Arithmetic; NULL in gives NULL out. A result beyond 32 digits, and / by zero, give NULL
// and set *overflow when given.
fgl_decimal dec_add(const fgl_decimal& a, const fgl_decimal& b, bool* overflow = nullptr);
fgl_decimal dec_sub(const fgl_decimal& a, const fgl_decimal& b, bool* overflow = nullptr);
fgl_decimal dec_mul(const fgl_decimal& a, const fgl_decimal& b, bool* overflow = nullptr);
fgl_decimal dec_div(const fgl_decimal& a, const fgl_decimal& b, bool* overflow = nullptr);

// <0, 0, >0; `null` set when either is NULL.
int dec_compare(const fgl_decimal& a, const fgl_decimal& b, bool* null);
bool operator==(const fgl_decimal& a, const fgl_decimal& b);
bool operator!=(const fgl_decimal& a, const fgl_decimal& b);
bool operator<(const fgl_decimal& a, const fgl_decimal& b);
bool operator>(const fgl_decimal& a, const fgl_decimal& b);
bool operator<=(const fgl_decimal& a, const fgl_decimal& b);
bool operator>=(const fgl_decimal& a, const fgl_decimal& b);

// The SQL client's host-variable form (18 digits). to_sql fails (false) beyond 18 digits.
bool dec_to_sql(const fgl_decimal& d, sql_decimal* out);
fgl_decimal dec_from_sql(const sql_decimal& d, int precision = fgl_decimal_max_digits);
