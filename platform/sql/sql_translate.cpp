/*
 * Turns one INFORMIX statement into SQLite text and, for simple SELECTs, takes such text apart
 * again. sql_translate cuts the statement into tokens, settles its kind from the first word, then
 * writes the tokens back with a few swapped or dropped. DATABASE, CLOSE DATABASE and the
 * transaction statements return early, so their text stays empty. sql_split_select tokenises the
 * translated text afresh and finds the clauses by their top-level keywords. Nothing is remembered
 * between calls; failures come back in the error field or as false.
 */
#include "sql/sql_translate.h"

#include "sql/sql_text.h"

#include <cctype>
#include <cstring>
#include <set>
#include <vector>

namespace {

enum TokenType { T_WORD, T_NUMBER, T_STRING, T_PUNCT, T_PARAM };

struct Token {
    TokenType type;
    std::string text;  // a string token holds its contents, without quotes
};

// The cast matters: the ctype functions are undefined for negative values, which a plain char can
// hold for bytes above 127.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Splits the statement as the engine's scanner does. A number ends where its digits,
// fraction and exponent end, so "123AND" is the number 123 and the word AND.
bool Tokenise(const std::string& s, std::vector<Token>& out, std::string& error) {
    size_t i = 0, n = s.size();
    while (i < n) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '{') {
            // The comment runs to the first closing brace; braces do not nest.
            size_t end = s.find('}', i);
            if (end == std::string::npos) {
                error = "comment not closed";
                return false;
            }
            i = end + 1;
        } else if (c == '"' || c == '\'') {
            std::string body;
            size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote stands for one quote character and the text goes on: 'it''s'
                    // gives the body it's. The other kind of quote needs no doubling.
                    if (j + 1 < n && s[j + 1] == c) {
                        body += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                body += s[j++];
            }
            if (!closed) {
                error = "string not closed";
                return false;
            }
            // Both kinds of quote give the same token, so from here on "abc" and 'abc' cannot be
            // told apart and both are written out as literals.
            out.push_back({T_STRING, body});
            i = j + 1;
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(s[i + 1]))) {
            size_t j = i;
            while (j < n && IsDigit(s[j])) ++j;
            if (j < n && s[j] == '.') {
                ++j;
                while (j < n && IsDigit(s[j])) ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                size_t k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                // The e belongs to the number only when a digit follows, after an optional sign:
                // 1e+5 is one token, while 3else gives 3 and the word else. Until that is known, k
                // looks ahead and j stays put.
                if (k < n && IsDigit(s[k])) {
                    j = k;
                    while (j < n && IsDigit(s[j])) ++j;
                }
            }
            out.push_back({T_NUMBER, s.substr(i, j - i)});
            i = j;
        } else if (IsWordStart(c)) {
            size_t j = i;
            while (j < n && IsWordChar(s[j])) ++j;
            out.push_back({T_WORD, s.substr(i, j - i)});
            i = j;
        } else if (c == '?') {
            out.push_back({T_PARAM, "?"});
            ++i;
        } else {
            static const char* const two[] = {"<>", "!=", "<=", ">=", "||", "=="};
            std::string op(1, c);
            for (const char* t : two) {
                if (i + 1 < n && s[i] == t[0] && s[i + 1] == t[1]) op = t;
            }
            if (op.size() == 1 && !std::strchr("()*,.;=<>+-/%", c)) {
                error = std::string("unexpected character '") + c + "'";
                return false;
            }
            out.push_back({T_PUNCT, op});
            i += op.size();
        }
    }
    return true;
}

// w must be given in lower case. An index past the end is simply no match, which lets callers look
// ahead without checking the length first.
bool IsWord(const std::vector<Token>& t, size_t i, const char* w) {
    return i < t.size() && t[i].type == T_WORD && sql_lower(t[i].text) == w;
}
bool IsPunct(const std::vector<Token>& t, size_t i, const char* p) {
    return i < t.size() && t[i].type == T_PUNCT && t[i].text == p;
}

// A string literal loses its trailing blanks, as a CHAR value does.
std::string QuoteString(const std::string& body) {
    // Only blanks are cut, not tabs. A literal of nothing but blanks becomes the empty literal.
    size_t len = body.find_last_not_of(' ');
    return sql_literal(body.substr(0, len == std::string::npos ? 0 : len + 1));
}

// Writes tokens [from, to) back as SQLite text, one blank between tokens.
std::string Emit(const std::vector<Token>& t, size_t from, size_t to) {
    // Literals get their quotes back here, as Token holds bare contents. An empty range gives an
    // empty string, which sql_split_select uses to spot a WHERE with no condition.
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (!out.empty()) out += ' ';
        out += t[i].type == T_STRING ? QuoteString(t[i].text) : t[i].text;
    }
    return out;
}

// Words that, anywhere in the columns or terms, make a row depend on more than its own row
// or on the moment it is read.
bool SpansRows(const std::vector<Token>& t, size_t from, size_t to) {
    // The match is on the word alone, so a column named total or filter counts too;
    // sql_split_select then returns false. Entries must be lower case, as w is.
    static const std::set<std::string> words = {
        "select",       "count",         "sum",
        "avg",          "total",         "group_concat",
        "string_agg",   "over",          "filter",
        "distinct",     "random",        "randomblob",
        "changes",      "total_changes", "last_insert_rowid",
        "current_date", "current_time",  "current_timestamp"};
    for (size_t i = from; i < to; ++i) {
        if (t[i].type == T_PARAM) return true;
        if (t[i].type == T_STRING && sql_lower(t[i].text) == "now") return true;
        if (t[i].type != T_WORD) continue;
        std::string w = sql_lower(t[i].text);
        if (words.count(w)) return true;
        // min and max of one argument are aggregates; of several they are plain functions.
        if ((w == "min" || w == "max") && IsPunct(t, i + 1, "(")) {
            int depth = 0;
            bool several = false;
            // Only commas at depth 1 separate this call's own arguments: min(a, b) is plain, while
            // in min(substr(a, 1, 2)) the commas sit at depth 2 and the call counts as an
            // aggregate.
            for (size_t j = i + 1; j < to; ++j) {
                if (IsPunct(t, j, "("))
                    ++depth;
                else if (IsPunct(t, j, ")") && --depth == 0)
                    break;
                else if (depth == 1 && IsPunct(t, j, ","))
                    several = true;
            }
            if (!several) return true;
        }
    }
    return false;
}

// One ORDER BY term from tokens [from, to); false when it names a result column by number.
bool OrderTerm(const std::vector<Token>& t, size_t from, size_t to, sql_order_term& term) {
    // A closing ASC or DESC is cut off before the rest is judged, so "2 DESC" is still seen as a
    // column number. Without either word the term ascends.
    if (to > from && (IsWord(t, to - 1, "asc") || IsWord(t, to - 1, "desc"))) {
        term.descending = IsWord(t, to - 1, "desc");
        --to;
    }
    if (to == from || (to == from + 1 && t[from].type == T_NUMBER)) return false;
    term.expression = Emit(t, from, to);
    if (to == from + 1 && t[from].type == T_WORD) term.column = t[from].text;
    if (to == from + 3 && t[from].type == T_WORD && IsPunct(t, from + 1, ".") &&
        t[from + 2].type == T_WORD) {
        term.column = t[from + 2].text;
    }
    for (size_t i = from; i < to; ++i) {
        if (IsWord(t, i, "collate") || IsWord(t, i, "nulls")) term.column.clear();
    }
    return true;
}
}  // namespace

sql_translation sql_translate(const std::string& statement) {
    sql_translation tr;
    std::vector<Token> t;
    if (!Tokenise(statement, t, tr.error)) return tr;
    while (!t.empty() && IsPunct(t, t.size() - 1, ";")) t.pop_back();
    // Text of nothing but blanks, comments or semicolons ends up here. Below this point t[0]
    // exists.
    if (t.empty()) {
        tr.error = "empty statement";
        return tr;
    }

    std::string first = t[0].type == T_WORD ? sql_lower(t[0].text) : "";
    if (first == "database") {
        tr.kind = SQL_KIND_DATABASE;
        if (t.size() != 2 || t[1].type != T_WORD) {
            tr.error = "DATABASE needs one database name";
            return tr;
        }
        tr.database = t[1].text;
        return tr;
    }
    if (first == "close" && IsWord(t, 1, "database") && t.size() == 2) {
        tr.kind = SQL_KIND_CLOSE_DATABASE;
        return tr;
    }
    // BEGIN WORK, COMMIT WORK, ROLLBACK WORK (WORK may be left out of the last two).
    if ((first == "begin" && IsWord(t, 1, "work") && t.size() == 2) ||
        ((first == "commit" || first == "rollback") &&
         (t.size() == 1 || (IsWord(t, 1, "work") && t.size() == 2)))) {
        tr.kind = first == "begin"    ? SQL_KIND_BEGIN_WORK
                  : first == "commit" ? SQL_KIND_COMMIT_WORK
                                      : SQL_KIND_ROLLBACK_WORK;
        return tr;
    }
    // Any other form would start or end a transaction behind the client's back.
    if (first == "begin" || first == "commit" || first == "rollback" || first == "end" ||
        first == "savepoint" || first == "release") {
        tr.error = "a transaction is BEGIN WORK ... COMMIT WORK or ROLLBACK WORK";
        return tr;
    }
    if (first == "select") {
        tr.kind = SQL_KIND_SELECT;
    } else if (first == "insert") {
        tr.kind = SQL_KIND_INSERT;
        if (IsWord(t, 1, "into") && t.size() > 2 && t[2].type == T_WORD) tr.target = t[2].text;
    } else if (first == "update") {
        tr.kind = SQL_KIND_UPDATE;
        if (t.size() > 1 && t[1].type == T_WORD) tr.target = t[1].text;
    } else if (first == "delete") {
        tr.kind = SQL_KIND_DELETE;
        if (IsWord(t, 1, "from") && t.size() > 2 && t[2].type == T_WORD) tr.target = t[2].text;
    } else if (first == "drop") {
        tr.kind = SQL_KIND_DROP;
        size_t k = IsWord(t, 1, "table") || IsWord(t, 1, "index") || IsWord(t, 1, "view") ? 2 : 1;
        if (k < t.size() && t[k].type == T_WORD) tr.target = t[k].text;
    } else if (first == "create") {
        tr.kind = SQL_KIND_CREATE;
    }

    // A trailing INTO TEMP name [WITH NO LOG] at the top level of a SELECT.
    size_t end = t.size();
    if (tr.kind == SQL_KIND_SELECT) {
        size_t e = end;
        // e is a trial end, copied to end only once INTO TEMP and a name are found, so WITH NO LOG
        // by itself stays in the text. The e >= 3 tests keep the unsigned subtraction from
        // wrapping.
        if (e >= 3 && IsWord(t, e - 3, "with") && IsWord(t, e - 2, "no") && IsWord(t, e - 1, "log"))
            e -= 3;
        if (e >= 3 && IsWord(t, e - 3, "into") && IsWord(t, e - 2, "temp") &&
            t[e - 1].type == T_WORD) {
            tr.into_temp = true;
            tr.target = t[e - 1].text;
            // SELECT a FROM b INTO TEMP c WITH NO LOG has ten tokens: e drops from 10 to 7, target
            // is c, and end becomes 4, leaving SELECT a FROM b.
            end = e - 3;
        }
    }

    if (tr.kind == SQL_KIND_UPDATE || tr.kind == SQL_KIND_DELETE) {
        int depth = 0;
        tr.every_row = true;
        for (size_t i = 0; i < end; ++i) {
            if (IsPunct(t, i, "(")) ++depth;
            if (IsPunct(t, i, ")")) --depth;
            // A WHERE inside parentheses belongs to a subquery: UPDATE t SET a = (SELECT b FROM u
            // WHERE c = 1) still changes every row.
            if (depth == 0 && IsWord(t, i, "where")) tr.every_row = false;
        }
    }

    // In the SET list of an UPDATE, "table . column =" names the column alone.
    std::vector<bool> drop(t.size(), false);
    if (tr.kind == SQL_KIND_UPDATE) {
        int depth = 0;
        bool in_set = false;
        for (size_t i = 0; i < end; ++i) {
            if (IsPunct(t, i, "(")) ++depth;
            if (IsPunct(t, i, ")")) --depth;
            if (depth != 0) continue;
            if (IsWord(t, i, "set"))
                in_set = true;
            else if (IsWord(t, i, "where"))
                in_set = false;
            // Only a name right after SET or a top-level comma can be the left side of an
            // assignment. UPDATE t SET t.a = t.b loses the first "t ." and keeps the second,
            // because SQLite refuses a qualified name only on the left.
            bool item_start = IsWord(t, i, "set") || IsPunct(t, i, ",");
            if (in_set && item_start && i + 4 < end && t[i + 1].type == T_WORD &&
                IsPunct(t, i + 2, ".") && t[i + 3].type == T_WORD && IsPunct(t, i + 4, "=")) {
                drop[i + 1] = drop[i + 2] = true;
            }
        }
    }

    std::string out;
    for (size_t i = 0; i < end; ++i) {
        if (drop[i]) continue;
        std::string piece;
        switch (t[i].type) {
        case T_STRING: piece = QuoteString(t[i].text); break;
        case T_WORD: {
            // UNIQUE changes only right after SELECT, so CREATE UNIQUE INDEX keeps its word. Words
            // that are not swapped keep the case they were written in.
            std::string w = sql_lower(t[i].text);
            if (w == "matches")
                piece = "MATCH";
            else if (w == "unique" && i > 0 && IsWord(t, i - 1, "select"))
                piece = "DISTINCT";
            else
                piece = t[i].text;
            break;
        }
        default: piece = t[i].text;
        }
        if (!out.empty()) out += ' ';
        out += piece;
    }
    tr.text = out;
    return tr;
}

// On false, out may be half filled, since some checks come after it has been reset; use it only on
// true.
bool sql_split_select(const std::string& text, sql_select_parts& out) {
    std::vector<Token> t;
    std::string error;
    if (!Tokenise(text, t, error) || !IsWord(t, 0, "select")) return false;
    // The top-level keywords that end the columns, the table and the condition.
    size_t from = 0, where = 0, order = 0;
    int depth = 0;
    for (size_t i = 1; i < t.size(); ++i) {
        if (IsPunct(t, i, "(")) ++depth;
        if (IsPunct(t, i, ")")) --depth;
        if (depth != 0 || t[i].type != T_WORD) continue;
        std::string w = sql_lower(t[i].text);
        if (w == "from" && !from)
            from = i;
        else if (w == "where" && from && !where && !order)
            where = i;
        else if (w == "order" && from && !order && IsWord(t, i + 1, "by"))
            order = i;
        else if (w == "group" || w == "having" || w == "limit" || w == "offset" || w == "union" ||
                 w == "except" || w == "intersect" || w == "window" || w == "values") {
            return false;
        }
    }
    if (!from || from == 1 || IsWord(t, 1, "all") || SpansRows(t, 1, from)) return false;
    size_t table_end = where ? where : order ? order : t.size();
    // Exactly one word may stand between FROM and the next clause or the end; a join, an alias, a
    // table list or a dotted name makes the gap longer and is refused.
    if (table_end != from + 2 || t[from + 1].type != T_WORD) return false;
    out = sql_select_parts{};
    out.columns = Emit(t, 1, from);
    out.table = t[from + 1].text;
    // The condition is not put through SpansRows: it only chooses rows, so a subquery or ? is
    // allowed in it.
    if (where) out.where = Emit(t, where + 1, order ? order : t.size());
    if (where && out.where.empty()) return false;
    if (order) {
        if (SpansRows(t, order + 2, t.size())) return false;
        size_t start = order + 2;
        depth = 0;
        // The extra turn at i == t.size() closes the last term. Commas in parentheses do not
        // split: ORDER BY substr(a, 1, 2), b DESC gives two terms, and only the second, b, has a
        // column name.
        for (size_t i = start; i <= t.size(); ++i) {
            if (i < t.size() && IsPunct(t, i, "(")) ++depth;
            if (i < t.size() && IsPunct(t, i, ")")) --depth;
            if (i < t.size() && !(depth == 0 && IsPunct(t, i, ","))) continue;
            sql_order_term term;
            if (!OrderTerm(t, start, i, term)) return false;
            out.order.push_back(term);
            start = i + 1;
        }
    }
    return true;
}
