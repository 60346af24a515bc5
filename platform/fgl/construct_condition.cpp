// Query-by-example text of one field to its part of the WHERE condition.
//
// The condition is built only from the column name the program gave, the operators of
// the query syntax and literals made here from the parsed values, so nothing a user types
// can become SQL of its own: a CHAR value is always one double-quoted string (a double
// quote inside it doubled), a number is rewritten from its digits, a date is its day number.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "fgl/construct.h"
#include "fgl/fgl_date.h"

namespace {

// One character of a field's text, and whether a backslash before it quoted it. A quoted
// character stands for itself in every form of criterion: it is never an operator, a range
// colon, an alternatives bar, a wildcard or a blank that trimming removes, and the
// backslash is never part of the value.
struct qchar {
    char c;
    bool quoted;
};
using qtext = std::vector<qchar>;

qtext read_quoted(std::string_view s) {
    qtext out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out.push_back({s[++i], true});
        } else {
            out.push_back({s[i], false});
        }
    }
    return out;
}

bool is(const qchar& q, char c) { return !q.quoted && q.c == c; }

qtext trim(const qtext& s) {
    size_t b = 0, e = s.size();
    while (b < e && is(s[b], ' ')) ++b;
    while (e > b && is(s[e - 1], ' ')) --e;
    return qtext(s.begin() + long(b), s.begin() + long(e));
}

qtext part(const qtext& s, size_t from, size_t to = std::string::npos) {
    to = std::min(to, s.size());
    return from >= to ? qtext{} : qtext(s.begin() + long(from), s.begin() + long(to));
}

// The value the text stands for: every character as itself.
std::string plain(const qtext& s) {
    std::string r;
    for (const qchar& q : s) r += q.c;
    return r;
}

// The text as a MATCHES pattern: the wildcards as typed, every quoted character (and a
// backslash that ended the text without quoting anything) escaped.
std::string pattern(const qtext& s) {
    std::string r;
    for (const qchar& q : s) {
        if (q.quoted || q.c == '\\') r += '\\';
        r += q.c;
    }
    return r;
}

bool starts_with(const qtext& s, std::string_view op) {
    if (s.size() < op.size()) return false;
    for (size_t i = 0; i < op.size(); ++i)
        if (!is(s[i], op[i])) return false;
    return true;
}

size_t find(const qtext& s, char c, size_t from = 0) {
    for (size_t i = from; i < s.size(); ++i)
        if (is(s[i], c)) return i;
    return std::string::npos;
}

std::string quote(std::string_view v) {
    std::string r = "\"";
    for (char c : v) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Splits at '|' outside a [...] class.
std::vector<qtext> alternatives(const qtext& s) {
    std::vector<qtext> out(1);
    bool in_class = false;
    for (const qchar& q : s) {
        if (is(q, '[')) in_class = true;
        if (is(q, ']')) in_class = false;
        if (is(q, '|') && !in_class) {
            out.emplace_back();
        } else {
            out.back().push_back(q);
        }
    }
    return out;
}

bool has_wildcard(const qtext& s) {
    for (const qchar& q : s)
        if (is(q, '*') || is(q, '?') || is(q, '[')) return true;
    return false;
}

// A number of the column's type as a literal; empty with `why` set when it is not one.
std::string number_literal(std::string_view text, const form_type& t, std::string& why) {
    std::string s(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string whole, frac;
    bool point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            (point ? frac : whole) += c;
        } else if (c == '.' && !point && t.kind == form_kind::decimal) {
            point = true;
        } else {
            why = t.kind == form_kind::decimal ? "Enter a number, such as 1234.50."
                                               : "Enter a whole number.";
            return {};
        }
    }
    if (whole.empty() && frac.empty()) {
        why = "Enter a number.";
        return {};
    }
    size_t lead = whole.find_first_not_of('0');
    whole = lead == std::string::npos ? "" : whole.substr(lead);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (t.kind == form_kind::decimal) {
        if (int(whole.size()) > t.precision - t.scale || int(frac.size()) > t.scale) {
            why = "The number does not fit the column, DECIMAL(" + std::to_string(t.precision) +
                  "," + std::to_string(t.scale) + ").";
            return {};
        }
    } else {
        long long limit = t.kind == form_kind::smallint ? 32767 : 2147483647;
        if (whole.size() > 10 || (whole.size() > 0 && std::stoll(whole) > limit)) {
            why = "The number is too large for the column (at most " + std::to_string(limit) + ").";
            return {};
        }
    }
    std::string r = whole.empty() ? "0" : whole;
    if (!frac.empty()) r += "." + frac;
    if (negative && r != "0") r.insert(0, "-");
    return r;
}

std::string date_literal(std::string_view text, std::string& why) {
    std::optional<fgl_date> d = date_from_text(text);
    if (!d || d->is_null()) {
        const date_format& f = date_current_format();
        std::string form;
        for (char o : f.order) {
            if (!form.empty() && f.separator) form += f.separator;
            form += o == 'M' ? "mm" : o == 'D' ? "dd" : (f.year_digits == 2 ? "yy" : "yyyy");
        }
        why = "Enter a valid date, as " + form + ".";
        return {};
    }
    return std::to_string(d->day);
}

// A value of the column's type as a literal.
std::string literal(std::string_view v, const form_type& t, std::string& why) {
    switch (t.kind) {
    case form_kind::character: return quote(v);
    case form_kind::date: return date_literal(v, why);
    default: return number_literal(v, t, why);
    }
}

// One alternative of a field's text.
std::string alternative(std::string_view column, const form_type& t, const qtext& a,
                        std::string& why) {
    std::string col(column);
    if (a.size() == 1 && is(a[0], '=')) return col + " is null";
    static const char* const ops[] = {">=", "<=", "<>", "!=", "==", ">", "<", "="};
    for (const char* op : ops) {
        std::string_view o(op);
        if (!starts_with(a, o)) continue;
        qtext rest = trim(part(a, o.size()));
        if (rest.empty()) {
            why = "A value must follow " + std::string(o) + ".";
            return {};
        }
        std::string lit = literal(plain(rest), t, why);
        if (lit.empty()) return {};
        std::string sql_op = o == "==" ? "=" : o == "!=" ? "<>" : std::string(o);
        return col + " " + sql_op + " " + lit;
    }
    size_t colon = find(a, ':');
    if (colon != std::string::npos) {
        qtext lo = trim(part(a, 0, colon));
        qtext hi = trim(part(a, colon + 1));
        if (lo.empty() || hi.empty() || find(hi, ':') != std::string::npos) {
            why = "A range is written low:high.";
            return {};
        }
        std::string l = literal(plain(lo), t, why);
        if (l.empty()) return {};
        std::string h = literal(plain(hi), t, why);
        if (h.empty()) return {};
        return col + " between " + l + " and " + h;
    }
    if (t.kind == form_kind::character && has_wildcard(a))
        return col + " matches " + quote(pattern(a));
    std::string lit = literal(plain(a), t, why);
    if (lit.empty()) return {};
    return col + " = " + lit;
}

}  // namespace

construct_condition construct_field_condition(std::string_view column, const form_type& type,
                                              std::string_view input) {
    construct_condition r;
    qtext text = trim(read_quoted(input));
    if (text.empty()) return r;
    std::string joined;
    for (const qtext& raw : alternatives(text)) {
        qtext a = trim(raw);
        if (a.empty()) {
            r.ok = false;
            r.error = "An alternative between '|' is empty.";
            return r;
        }
        std::string why;
        std::string cond = alternative(column, type, a, why);
        if (cond.empty()) {
            r.ok = false;
            r.error = why;
            return r;
        }
        if (!joined.empty()) joined += " or ";
        joined += cond;
    }
    r.text = "(" + joined + ")";
    return r;
}
