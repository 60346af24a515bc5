// CHAR values, NULL in comparisons, CHAR comparison without trailing blanks, and the
// built-ins LENGTH, UPSHIFT, ASCII, ARG_VAL and the CHAR-to-number conversions.
#include <climits>

#include "fgl_test_support.h"

namespace {

using FglValues = FglTest;

TEST_F(FglValues, CharComparisonIgnoresTrailingBlanksAndNullIsFalse) {
    struct Case {
        const char *a, *b;
        bool eq, ne, lt, gt;
    } cases[] = {
        {"NOQBE", "NOQBE", true, false, false, false},
        {"NOQBE   ", "NOQBE", true, false, false, false},  // a CHAR(40) argument against a literal
        {"noqbe", "NOQBE", false, true, false, true},      // case counts
        {"A", "B", false, true, true, false},
        {"AB", "A ", false, true, false, true},
        {" ", "   ", true, false, false, false},  // blanks are a value, all lengths alike
        {" A", "A", false, true, true, false},    // leading blanks do count
        {"\xC4", "A", false, true, false, true},  // bytes compare unsigned
        {"", "N", false, false, false, false},    // NULL: every comparison is false
        {"N", "", false, false, false, false},
        {"", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        fgl_text a(c.a), b(c.b);
        EXPECT_EQ(a == b, c.eq) << '"' << c.a << "\" = \"" << c.b << '"';
        EXPECT_EQ(a != b, c.ne) << '"' << c.a << "\" <> \"" << c.b << '"';
        EXPECT_EQ(a < b, c.lt) << c.a << " < " << c.b;
        EXPECT_EQ(a > b, c.gt) << c.a << " > " << c.b;
    }
}

TEST_F(FglValues, NumericNullComparisonsAreFalse) {
    int16_t null_s = fgl_null_smallint, one = 1;
    int32_t null_i = fgl_null_integer;
    EXPECT_FALSE(fgl_eq(null_s, null_s));
    EXPECT_FALSE(fgl_ne(null_s, one));
    EXPECT_FALSE(fgl_lt(null_i, 5));
    EXPECT_FALSE(fgl_ge(5, null_i));
    EXPECT_TRUE(fgl_eq(one, 1));
    EXPECT_TRUE(fgl_ne(one, 2));
    // -32768 is NULL only for a SMALLINT; as an INTEGER it is a number.
    EXPECT_TRUE(fgl_eq(int32_t{-32768}, int32_t{-32768}));
    fgl_date nd, d{100};
    EXPECT_FALSE(nd == nd);
    EXPECT_FALSE(nd != d);
    EXPECT_TRUE(d == fgl_date{100});
    fgl_decimal ndec;
    EXPECT_FALSE(ndec == ndec);
    EXPECT_FALSE(ndec != Dec("1"));
    // The question loop: UPSHIFT of an empty (NULL) reply <> "N" is not true.
    EXPECT_FALSE(builtin_upshift("") != "N");
    EXPECT_TRUE(builtin_upshift("y") != "N");
    EXPECT_FALSE(builtin_upshift("n") != "N");
}

TEST_F(FglValues, CharAssignPadsCutsAndKeepsBlanksAsValue) {
    char c5[6];
    fgl_char_assign(c5, 5, "AB");
    EXPECT_STREQ(c5, "AB   ");
    fgl_char_assign(c5, 5, "ABCDEFG");
    EXPECT_STREQ(c5, "ABCDE");
    fgl_char_assign(c5, 5, " ");
    EXPECT_STREQ(c5, "     ");
    EXPECT_FALSE(fgl_is_null(c5));
    fgl_char_assign(c5, 5, "");
    EXPECT_TRUE(fgl_is_null(c5));
    // A piece of the variable itself.
    fgl_char_assign(c5, 5, "ABCDE");
    fgl_char_assign(c5, 5, std::string_view(c5 + 2, 3));
    EXPECT_STREQ(c5, "CDE  ");

    fgl_char<12> app;
    EXPECT_TRUE(app.is_null());
    app = "QZI01";
    EXPECT_STREQ(app.c_str(), "QZI01       ");
    EXPECT_TRUE(app == "QZI01");
    fgl_char<3> shorter;
    shorter = app;
    EXPECT_STREQ(shorter.c_str(), "QZI");
}

TEST_F(FglValues, SubstringsReadAndAssign) {
    fgl_char<12> app = "QZG01";
    EXPECT_EQ(app.sub(1, 3).s, "QZG");
    EXPECT_EQ(app.sub(4, 8).s, "01   ");  // always j - i + 1 characters
    EXPECT_EQ(app.sub(2).s, "Z");
    EXPECT_TRUE(app.sub(1, 3) != "QZI");
    EXPECT_EQ(app.sub(11, 14).s, "    ");  // past the end: blanks, no read outside
    EXPECT_TRUE(app.sub(0, 2).is_null());
    EXPECT_TRUE(app.sub(3, 2).is_null());

    fgl_char<20> line;  // NULL: a substring store first fills it with blanks
    line.set_sub(3, "X");
    EXPECT_STREQ(line.c_str(), "  X                 ");
    line.set_sub(5, 9, "ABCDEFGH");  // cut to the range
    EXPECT_STREQ(line.c_str(), "  X ABCDE           ");
    line.set_sub(18, 25, "12345678");  // the part inside the variable only
    EXPECT_STREQ(line.c_str(), "  X ABCDE        123");
    line.set_sub(30, 31, "ZZ");
    EXPECT_STREQ(line.c_str(), "  X ABCDE        123");

    // A buffer that C code trimmed in place reads as blank-padded.
    char path[9] = "\\AB";
    EXPECT_EQ(fgl_substr(path, 8, 1, 5).s, "\\AB  ");
}

TEST_F(FglValues, ClippedLengthUpshiftAscii) {
    struct Case {
        const char* text;
        const char* clipped;
        int length;
        const char* upshift;
    } cases[] = {
        {"abc  ", "abc", 3, "ABC  "},
        {"  a b ", "  a b", 5, "  A B "},
        {"     ", "", 0, "     "},  // all blanks: LENGTH 0
        {"", "", 0, ""},
        {"x1-\xE4", "x1-\xE4", 4, "X1-\xE4"},  // only a-z are raised
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fgl_clipped(c.text), c.clipped) << c.text;
        EXPECT_EQ(builtin_length(c.text), c.length) << c.text;
        EXPECT_EQ(builtin_upshift(c.text).s, c.upshift) << c.text;
    }
    EXPECT_EQ(builtin_ascii(25).s, "\x19");
    EXPECT_EQ(builtin_ascii(0xC4).s, "\xC4");
    EXPECT_TRUE(builtin_ascii(0).is_null());
    EXPECT_TRUE(builtin_ascii(256).is_null());
}

TEST_F(FglValues, ArgValMissingIsOneBlankAndGivesNullSmallint) {
    char prog[] = "QZI01QBE", a1[] = "QZI01", a2[] = "1", a3[] = "";
    char* argv[] = {prog, a1, a2, a3, nullptr};
    rt_start(4, argv);
    EXPECT_EQ(builtin_num_args(), 3);
    EXPECT_EQ(builtin_arg_val(0).s, "QZI01QBE");
    EXPECT_EQ(builtin_arg_val(1).s, "QZI01");
    EXPECT_EQ(builtin_arg_val(3).s, " ");  // given but empty
    EXPECT_EQ(builtin_arg_val(5).s, " ");  // not given
    EXPECT_EQ(builtin_arg_val(-1).s, " ");
    EXPECT_EQ(fgl_text_to_smallint(builtin_arg_val(2).s), 1);
    EXPECT_EQ(fgl_text_to_smallint(builtin_arg_val(5).s), fgl_null_smallint);
}

TEST_F(FglValues, TextToNumberConversions) {
    struct Case {
        const char* text;
        int16_t smallint;
        int smallint_error;
        int32_t integer;
    } cases[] = {
        {"17", 17, 0, 17},
        {"  -17 ", -17, 0, -17},
        {"36.5", 36, 0, 36},  // fractions are cut
        {" ", fgl_null_smallint, 0, fgl_null_integer},
        {"abc", fgl_null_smallint, 0, fgl_null_integer},
        {"1x", fgl_null_smallint, 0, fgl_null_integer},
        {"40000", fgl_null_smallint, RT_ERR_SMALLINT_RANGE, 40000},
        {"-32768", fgl_null_smallint, RT_ERR_SMALLINT_RANGE,
         -32768},  // the SMALLINT NULL is no number
    };
    for (const Case& c : cases) {
        int err = -1;
        EXPECT_EQ(fgl_text_to_smallint(c.text, &err), c.smallint) << c.text;
        EXPECT_EQ(err, c.smallint_error) << c.text;
        EXPECT_EQ(fgl_text_to_integer(c.text), c.integer) << c.text;
    }
    int err = 0;
    EXPECT_EQ(fgl_text_to_integer("3000000000", &err), fgl_null_integer);
    EXPECT_EQ(err, RT_ERR_INTEGER_RANGE);
    EXPECT_EQ(fgl_integer_to_smallint(70000, &err), fgl_null_smallint);
    EXPECT_EQ(err, RT_ERR_SMALLINT_RANGE);
    EXPECT_EQ(fgl_integer_to_smallint(fgl_null_integer, &err), fgl_null_smallint);
    EXPECT_EQ(err, 0);
}

TEST_F(FglValues, NumbersToCharWithoutLeadingBlanks) {
    EXPECT_EQ(fgl_to_text(int32_t{-17}).s, "-17");
    EXPECT_EQ(fgl_to_text(int16_t{7}).s, "7");
    EXPECT_TRUE(fgl_to_text(fgl_null_smallint).is_null());
    EXPECT_EQ(fgl_to_text(Dec("123456789012345", 15, 0)).s, "123456789012345");
    EXPECT_EQ(fgl_to_text(Dec("1234.5", 15, 2)).s, "1234.50");
    EXPECT_EQ(fgl_to_text(fgl_date{36525}).s, "01/01/00");
}

}  // namespace
