// Exact DECIMAL arithmetic on a 128-bit coefficient (38 digits, of which 32 are used, so a
// sum or a rescale never overflows before it is checked).
#include "fgl/fgl_decimal.h"

#include <algorithm>

namespace {
using i128 = __int128;

i128 pow10(int n) {
    i128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

const i128 max_coef = pow10(fgl_decimal_max_digits);  // exclusive bound on |coef|

i128 abs128(i128 v) { return v < 0 ? -v : v; }

int digits_of(i128 v) {
    v = abs128(v);
    int n = 0;
    while (v > 0) {
        v /= 10;
        ++n;
    }
    return n;
}

fgl_decimal null_result(bool* overflow) {
    if (overflow) *overflow = true;
    return fgl_decimal();
}

// Coefficient of d at a larger scale; false when it would pass 32 digits.
bool rescale_up(const fgl_decimal& d, int scale, i128* out) {
    int up = scale - d.scale;
    if (digits_of(d.coef) + up > fgl_decimal_max_digits) return false;
    *out = d.coef * pow10(up);
    return true;
}

// q = n / m rounded half away from zero (m > 0 or < 0, not 0).
i128 div_round(i128 n, i128 m) {
    i128 q = n / m, r = n % m;
    if (abs128(r) * 2 >= abs128(m)) q += ((n < 0) != (m < 0)) ? -1 : 1;
    return q;
}

fgl_decimal make(i128 coef, int scale, bool* overflow) {
    // Too many digits: give up decimals first (rounding once), as the run-time's floating
    // result does.
    int excess = digits_of(coef) - fgl_decimal_max_digits;
    if (excess > 0 && scale > 0) {
        int drop = std::min(excess, scale);
        coef = div_round(coef, pow10(drop));
        scale -= drop;
    }
    if (abs128(coef) >= max_coef) return null_result(overflow);
    fgl_decimal d;
    d.coef = coef;
    d.scale = static_cast<int16_t>(scale);
    d.null = false;
    return d;
}
}  // namespace

fgl_decimal fgl_decimal::declare(int precision, int scale) {
    fgl_decimal d;
    d.precision = static_cast<int16_t>(std::clamp(precision, 1, fgl_decimal_max_digits));
    d.scale = static_cast<int16_t>(std::clamp(scale, 0, static_cast<int>(d.precision)));
    return d;
}

fgl_decimal fgl_decimal::from_int(int64_t v) {
    fgl_decimal d;
    d.coef = v;
    d.null = false;
    return d;
}

std::optional<fgl_decimal> dec_from_text(std::string_view text) {
    text = fgl_until_nul(text);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return fgl_decimal();
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    i128 coef = 0;
    int scale = 0, digits = 0;
    bool point = false, any = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        any = true;
        if (coef == 0 && c == '0' && !point) continue;  // leading zeros count for nothing
        if (digits == fgl_decimal_max_digits) {
            if (!point) return std::nullopt;  // too many integer digits
            continue;                         // decimals past 32 digits are dropped
        }
        coef = coef * 10 + (c - '0');
        if (coef != 0 || point) ++digits;
        if (point) ++scale;
    }
    if (!any) return std::nullopt;
    fgl_decimal d;
    d.coef = negative ? -coef : coef;
    d.scale = static_cast<int16_t>(scale);
    d.null = false;
    return d;
}

std::string dec_to_text(const fgl_decimal& d) {
    if (d.null) return std::string();
    i128 v = abs128(d.coef);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v > 0);
    while (static_cast<int>(digits.size()) <= d.scale) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (d.scale > 0) digits.insert(digits.end() - d.scale, '.');
    if (d.coef < 0) digits.insert(digits.begin(), '-');
    return digits;
}

fgl_decimal dec_round(const fgl_decimal& d, int scale) {
    if (d.null) return d;
    fgl_decimal r = d;
    if (scale < d.scale) {
        r.coef = div_round(d.coef, pow10(d.scale - scale));
        r.scale = static_cast<int16_t>(scale);
    } else if (scale > d.scale) {
        i128 c;
        if (!rescale_up(d, scale, &c)) return d;  // cannot hold more decimals; keep as is
        r.coef = c;
        r.scale = static_cast<int16_t>(scale);
    }
    return r;
}

bool dec_assign(fgl_decimal& target, const fgl_decimal& value) {
    if (value.null) {
        target.coef = 0;
        target.null = true;
        return true;
    }
    fgl_decimal r = dec_round(value, target.scale);
    if (r.scale != target.scale || digits_of(r.coef) > target.precision) return false;
    target.coef = r.coef;
    target.null = false;
    return true;
}

std::optional<int64_t> dec_to_int(const fgl_decimal& d) {
    if (d.null) return std::nullopt;
    i128 v = d.coef / pow10(d.scale);  // C++ division truncates toward zero
    if (v > INT64_MAX || v < INT64_MIN) return std::nullopt;
    return static_cast<int64_t>(v);
}

fgl_decimal dec_add(const fgl_decimal& a, const fgl_decimal& b, bool* overflow) {
    if (a.null || b.null) return fgl_decimal();
    int scale = std::max(a.scale, b.scale);
    i128 x, y;
    if (!rescale_up(a, scale, &x) || !rescale_up(b, scale, &y)) return null_result(overflow);
    return make(x + y, scale, overflow);
}

fgl_decimal dec_sub(const fgl_decimal& a, const fgl_decimal& b, bool* overflow) {
    fgl_decimal nb = b;
    nb.coef = -b.coef;
    return dec_add(a, nb, overflow);
}

fgl_decimal dec_mul(const fgl_decimal& a, const fgl_decimal& b, bool* overflow) {
    if (a.null || b.null) return fgl_decimal();
    i128 x = a.coef, y = b.coef;
    int scale = a.scale + b.scale;
    // A product of d1 and d2 digits fits 128 bits while d1 + d2 <= 38; beyond, drop decimals
    // of the longer operand first (make() trims the product to 32 digits anyway).
    while (digits_of(x) + digits_of(y) > 38 && scale > 0) {
        if (digits_of(x) >= digits_of(y))
            x = div_round(x, 10);
        else
            y = div_round(y, 10);
        --scale;
    }
    if (digits_of(x) + digits_of(y) > 38) return null_result(overflow);
    return make(x * y, scale, overflow);
}

fgl_decimal dec_div(const fgl_decimal& a, const fgl_decimal& b, bool* overflow) {
    if (a.null || b.null) return fgl_decimal();
    if (b.coef == 0) return null_result(overflow);
    // a/b = (a.coef * 10^k) / b.coef at scale a.scale + k - b.scale; k as large as 128 bits
    // allow, then rounded back to what 32 digits hold.
    int k = 37 - digits_of(a.coef);
    if (k < 0) k = 0;
    i128 n = a.coef * pow10(k);
    int scale = a.scale + k - b.scale;
    i128 q = div_round(n, b.coef);
    while (scale < 0) {
        if (digits_of(q) >= 37) return null_result(overflow);
        q *= 10;
        ++scale;
    }
    fgl_decimal r = make(q, scale, overflow);
    if (r.null) return r;
    // Drop trailing zeros of the quotient so that 10/4 is 2.5, not 2.500...0.
    while (r.scale > 0 && r.coef % 10 == 0) {
        r.coef /= 10;
        --r.scale;
    }
    return r;
}

int dec_compare(const fgl_decimal& a, const fgl_decimal& b, bool* null) {
    if (a.null || b.null) {
        if (null) *null = true;
        return 0;
    }
    if (null) *null = false;
    // Integer parts first, then the fractions at the larger scale: no rescale of a whole
    // coefficient, so values of any two scales compare without overflow.
    i128 ai = a.coef / pow10(a.scale), bi = b.coef / pow10(b.scale);
    if (ai != bi) return ai < bi ? -1 : 1;
    int scale = std::max(a.scale, b.scale);
    i128 af = (a.coef % pow10(a.scale)) * pow10(scale - a.scale);
    i128 bf = (b.coef % pow10(b.scale)) * pow10(scale - b.scale);
    return af < bf ? -1 : (af > bf ? 1 : 0);
}

#define DEC_OP(op)                                                 \
    bool operator op(const fgl_decimal& a, const fgl_decimal& b) { \
        bool null = false;                                         \
        int c = dec_compare(a, b, &null);                          \
        return !null && c op 0;                                    \
    }
DEC_OP(==)
DEC_OP(!=)
DEC_OP(<)
DEC_OP(>)
DEC_OP(<=)
DEC_OP(>=)
#undef DEC_OP

bool dec_to_sql(const fgl_decimal& d, sql_decimal* out) {
    if (d.null) {
        *out = sql_decimal{0, d.scale, true};
        return true;
    }
    if (d.coef > INT64_MAX || d.coef < INT64_MIN || digits_of(d.coef) > 18) return false;
    *out = sql_decimal{static_cast<int64_t>(d.coef), d.scale, false};
    return true;
}

fgl_decimal dec_from_sql(const sql_decimal& d, int precision) {
    fgl_decimal r;
    r.precision = static_cast<int16_t>(std::clamp(precision, 1, fgl_decimal_max_digits));
    r.scale = std::max<int16_t>(d.scale, 0);
    r.coef = d.units;
    r.null = d.is_null;
    return r;
}
