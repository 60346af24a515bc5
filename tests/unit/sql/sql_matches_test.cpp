#include <gtest/gtest.h>

#include <cstring>

#include "sql/sql_matches.h"

namespace {

struct MatchCase {
    const char* value;
    const char* pattern;
    bool expected;
};

TEST(SqlMatches, PatternTable) {
    const MatchCase cases[] = {
        {"QZI01", "QZI01", true},
        {"QZI01", "QZI02", false},
        {"QZI01", "QZ*", true},
        {"QZI01", "*01", true},
        {"QZI01", "*I*", true},
        {"QZI01", "*X*", false},
        {"", "*", true},
        {"QZI01", "QZ?01", true},
        {"QZI01", "QZ??01", false},
        {"QZI01", "QZ[ABCI]01", true},
        {"QZC01", "QZ[A-D]01", true},
        {"QZI01", "QZ[A-D]01", false},
        {"QZI01", "QZ[^C]01", true},
        {"QZC01", "QZ[^C]01", false},
        {"A*B", "A\\*B", true},
        {"AxB", "A\\*B", false},
        {"A?", "A\\?", true},
        {"A[", "A[", true},  // an unclosed class is an ordinary character
        {"a\\b", "a\\\\b", true},
        // Trailing blanks count on neither side: the sign-on binds a CHAR(12) pattern.
        {"QZI01", "QZI01       ", true},
        {"QZI01   ", "QZI01", true},
        {"QZI01 ", "QZI*  ", true},
        {"QZI01", "QZI01\\ ", false},  // an escaped blank is a character that must be there
        {"QZI01 x", "QZI01\\ x", true},
        {"BATCH", "batch", false},  // case counts
        {"aaab", "*a*b", true},
        {"abcabd", "*abd", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(sql_matches(c.value, std::strlen(c.value), c.pattern, std::strlen(c.pattern)),
                  c.expected)
            << "\"" << c.value << "\" matches \"" << c.pattern << "\"";
    }
}

}  // namespace
