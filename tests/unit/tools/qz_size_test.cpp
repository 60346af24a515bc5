/*
 * Checks number reading and figure writing with tables of cases: ValReal takes a whole text,
 * TemplateLineSize the number behind the ID of a template line, and FigureText turns a value into
 * text of limited width.
 */
#include "tools/qz_size.h"
#include "tools/value_convert.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolsValReal, WholeTextMustBeANumber) {
    // Code 0 means success; otherwise it is the one-based place where reading failed, as 4 for the
    // second point in "1.2.3", and the value is 0. A number out of range is refused at its first
    // character, after leading blanks.
    struct Case {
        const char* text;
        int code;
        double value;
    } cases[] = {
        {"500", 0, 500},
        {"8.0", 0, 8},
        {"  12", 0, 12},
        {"-1.5", 0, -1.5},
        {"1e3", 0, 1000},
        {".5", 0, 0.5},
        {"12x", 3, 0},
        {"", 1, 0},
        {"12 ", 3, 0},
        {"1.2.3", 4, 0},
        {"+", 2, 0},
        {"1e", 3, 0},
        {"x", 1, 0},
        {"1,5", 2, 0},
        // beyond the range of a real: not a number
        {"1e309", 1, 0},
        {" -2e400", 2, 0},
        {"inf", 1, 0},
        {"nan", 1, 0},
    };
    for (const auto& c : cases) {
        int code = -1;
        double v = ValReal(c.text, &code);
        EXPECT_EQ(code, c.code) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
    }
}

TEST(ToolsQzSize, TheWholeNumberOfATemplateLineIsRead) {
    // The code counts from the number, not from the line: the x in "ABC 12x" gives 3, not 7.
    // Trailing blanks pass here, though ValReal refuses them.
    struct Case {
        const char* line;
        bool has_blank;
        int code;
        double size;
    } cases[] = {
        {"ABC 500", true, 0, 500},    {"ABC 1234567.25", true, 0, 1234567.25},
        {"ABC    42  ", true, 0, 42}, {"ABCD 77", true, 0, 77},  // the ID field may be longer
        {"ABC 12x", true, 3, 0},      {"ABC", false, 0, 0},
        {"AB 5", true, 0, 5},
    };
    for (const auto& c : cases) {
        double size = -1;
        int code = -1;
        std::string text;
        ASSERT_EQ(TemplateLineSize(c.line, &size, &code, &text), c.has_blank) << c.line;
        if (!c.has_blank) continue;
        EXPECT_EQ(code, c.code) << c.line;
        if (c.code == 0) {
            EXPECT_DOUBLE_EQ(size, c.size) << c.line;
        }
    }
}

TEST(ToolsQzSize, AFigureStaysOnItsLine) {
    // Short figures are padded on the left to six characters, while 1234567 simply takes seven;
    // one too wide changes to exponent form.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {500, 0, "   500"},
        {0.048828125, 3, " 0.049"},
        {1234567.25, 0, "1234567"},
        {12345678901234.5, 3, "12345678901234.500"},  // 18 characters: written as it is
        {123456789012345678.0, 3, "1.235E+17"},       // 22 would run past column 80
        {-4.8828125e298, 3, "-4.883E+298"},
        {1e300 * 1e300, 3, "   inf"},
    };
    for (const auto& c : cases) {
        std::string text = FigureText(c.value, c.decimals);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_LT(int(text.size()), ANSWER_ROOM) << c.value;
    }
}

}  // namespace
