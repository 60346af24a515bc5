/*
 * Lower-cases ASCII text and wraps names and literals in quotes through Enclosed, which doubles
 * inner quotes.
 */
#include "sql/sql_text.h"

std::string sql_lower(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        // Only A to Z change, so other bytes pass through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

namespace {

std::string Enclosed(const std::string& text, char quote) {
    std::string r(1, quote);
    for (char c : text) {
        if (c == quote) r += quote;
        r += c;
    }
    return r + quote;
}

}  // namespace

std::string sql_quoted_name(const std::string& name) { return Enclosed(name, '"'); }

std::string sql_literal(const std::string& text) { return Enclosed(text, '\''); }
