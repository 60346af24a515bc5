// DATE day numbers and texts in the DBDATE forms; DECIMAL arithmetic, rounding, limits.
#include "fgl_test_support.h"

namespace {

using FglDateDecimal = FglTest;

// Day 0 is 12/31/1899. The 1900 row fixes the leap rule: January's 31 days and February's 28 put
// March 1 on day 31 + 28 + 1 = 60. In 2000, February 29 exists and is 59 days after January 1:
// 36525 + 59 = 36584.
TEST_F(FglDateDecimal, DayNumbers) {
    struct Case {
        int m, d, y;
        int32_t day;
    } cases[] = {
        {12, 31, 1899, 0},   {1, 1, 1900, 1},      {3, 1, 1900, 60},  // 1900 is no leap year
        {1, 1, 2000, 36525}, {2, 29, 2000, 36584}, {12, 31, 1999, 36524},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(date_from_mdy(c.m, c.d, c.y), c.day) << c.m << "/" << c.d << "/" << c.y;
        int m, d, y;
        date_to_mdy(c.day, &m, &d, &y);
        // Month, day and year are packed into one number so that a single comparison covers all
        // three; 12/31/1899 becomes 12311899.
        EXPECT_EQ(m * 1000000 + d * 10000 + y, c.m * 1000000 + c.d * 10000 + c.y) << c.day;
    }
    // An impossible date gives no value at all instead of rolling over into the next month. 1900
    // is refused for February 29 because a century year is a leap year only when 400 divides it.
    for (auto [m, d, y] :
         {std::tuple{2, 29, 1900}, {2, 30, 2000}, {13, 1, 2000}, {0, 1, 2000}, {4, 31, 2000}})
        EXPECT_FALSE(date_from_mdy(m, d, y).has_value()) << m << "/" << d << "/" << y;
    fgl_date today = date_today();
    EXPECT_GT(today.day, 45000);  // after 2023
}

TEST_F(FglDateDecimal, DateTextsInDbdateForms) {
    fgl_date d{*date_from_mdy(1, 31, 1998)};
    struct Case {
        const char* dbdate;
        const char* text;
    } cases[] = {
        {"MDY2/", "01/31/98"},   {"MDY4/", "01/31/1998"}, {"DMY4-", "31-01-1998"},
        {"Y4MD.", "1998.01.31"}, {"DMY2/", "31/01/98"},   {"mdy2/", "01/31/98"},
        {"MDY20", "013198"},
    };
    for (const Case& c : cases) {
        auto f = date_parse_dbdate(c.dbdate);
        ASSERT_TRUE(f.has_value()) << c.dbdate;
        // The format is shared state that both date_to_text and date_from_text use, so each text
        // is written and read back under the same setting.
        date_set_format(*f);
        EXPECT_EQ(date_to_text(d), c.text) << c.dbdate;
        EXPECT_EQ(date_from_text(c.text), d) << c.dbdate;
    }
    // Only "/", "-", "." and "0" separate: ":" and "|" are query operators, and a blank or a
    // control character would not show as a separator.
    for (const char* bad : {"", "MDY", "MDY3/", "MMY2/", "XYZ", "MDY2//", "MDY21", "MDY2:", "MDY2|",
                            "MDY2*", "MDY2 ", "MDY2\x01", "DMY4,", "MDY2\xB3"})
        EXPECT_FALSE(date_parse_dbdate(bad).has_value()) << bad;
    // The loop leaves MDY20 set, which would give 013198; a picture passed in the call takes the
    // place of that format.
    EXPECT_EQ(date_to_text(d, "mm/dd/yy"), "01/31/98");
    EXPECT_EQ(date_to_text(fgl_date{}), "");

    // Unset or unreadable DBDATE: the run-time's default, four-digit years.
    setenv("DBDATE", "nonsense", 1);
    // A new DBDATE value counts only from a date_reset on, so each setenv comes before its reset.
    date_reset();
    EXPECT_EQ(date_to_text(d), "01/31/1998");
    setenv("DBDATE", "DMY2-", 1);
    date_reset();
    EXPECT_EQ(date_to_text(d), "31-01-98");
    unsetenv("DBDATE");
}

// The fixture's format is MDY2/, yet dashes and surrounding blanks are accepted too. Digits
// without separators must number six or eight: 013198 and 01311998 are dates, the seven of 0131985
// are not. A year written with three digits is refused as well.
TEST_F(FglDateDecimal, ParsingDateTexts) {
    struct Case {
        const char* text;
        int m, d, y;  // 0: not a date; -1: NULL
    } cases[] = {
        {"01/31/98", 1, 31, 1998}, {"1-31-98", 1, 31, 1998},  {" 01/31/1998 ", 1, 31, 1998},
        {"013198", 1, 31, 1998},   {"01311998", 1, 31, 1998}, {"02/29/2000", 2, 29, 2000},
        {"02/30/98", 0, 0, 0},     {"13/01/98", 0, 0, 0},     {"01/31", 0, 0, 0},
        {"01/31/98/1", 0, 0, 0},   {"abc", 0, 0, 0},          {"01//98", 0, 0, 0},
        {"1/31/198", 0, 0, 0},     {"0131985", 0, 0, 0},      {"   ", -1, 0, 0},
    };
    for (const Case& c : cases) {
        auto got = date_from_text(c.text);
        // The month column also selects the kind of check. Unreadable text yields no value, while
        // a text of blanks yields a value that is NULL, and callers have to tell the two apart.
        if (c.m == 0) {
            EXPECT_FALSE(got.has_value()) << c.text;
        } else if (c.m == -1) {
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_TRUE(got->is_null()) << c.text;
        } else {
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(got->day, *date_from_mdy(c.m, c.d, c.y)) << c.text;
        }
    }
    // Two-digit years: the year of that century nearest today.
    int m, d, y;
    date_to_mdy(date_today().day, &m, &d, &y);
    // The two year digits are appended one by one to keep a leading zero: 2007 gives 0 and 7,
    // where to_string(7) alone would make the year one digit long.
    auto near = date_from_text("06/15/" + std::to_string(y % 100 / 10) + std::to_string(y % 10));
    ASSERT_TRUE(near.has_value());
    date_to_mdy(near->day, &m, &d, &y);
    int ty;
    // y now holds the year that was parsed, so today's year goes into a variable of its own.
    date_to_mdy(date_today().day, &m, &d, &ty);
    EXPECT_EQ(y, ty);
}

// The scale written in the text survives, so 1234.50 keeps its last zero, while leading zeros and
// a plus sign are dropped. The limit is 32 digits. Exponents and inner blanks are refused, but a
// wholly blank text is NULL and not an error.
TEST_F(FglDateDecimal, DecimalTextRoundTrip) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: not a number
    } cases[] = {
        {"1234.50", "1234.50"},
        {" -7 ", "-7"},
        {"+0.05", "0.05"},
        {"007", "7"},
        {".5", "0.5"},
        {"12345678901234567890123456789012", "12345678901234567890123456789012"},
        {"123456789012345678901234567890123", nullptr},  // 33 integer digits
        {"1.2.3", nullptr},
        {"abc", nullptr},
        {"1e3", nullptr},
        {"-", nullptr},
        {"12 3", nullptr},
    };
    for (const Case& c : cases) {
        auto d = dec_from_text(c.in);
        if (!c.out) {
            EXPECT_FALSE(d.has_value()) << c.in;
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.in;
        EXPECT_EQ(dec_to_text(*d), c.out) << c.in;
    }
    auto blank = dec_from_text("   ");
    ASSERT_TRUE(blank.has_value());
    EXPECT_TRUE(blank->is_null());
}

TEST_F(FglDateDecimal, DecimalArithmeticIsExact) {
    struct Case {
        char op;
        const char *a, *b, *result;
    } cases[] = {
        {'+', "0.1", "0.2", "0.3"},
        {'+', "1234.50", "0.005", "1234.505"},
        {'-', "1", "0.01", "0.99"},
        {'-', "0.5", "2", "-1.5"},
        {'*', "1.25", "1.5", "1.875"},
        {'*', "-3", "0.5", "-1.5"},
        {'/', "10", "4", "2.5"},
        {'/', "73", "2", "36.5"},
        {'/', "-1", "8", "-0.125"},
        {'+', "99999999999999999999999999999999", "1", ""},  // past 32 digits: NULL
        {'/', "1", "0", ""},
    };
    // An empty result column stands for NULL, which is what both a sum past 32 digits and a
    // division by zero return. The overflow flag must be set in exactly those rows, so the one
    // column serves both checks.
    for (const Case& c : cases) {
        fgl_decimal a = Dec(c.a), b = Dec(c.b), r;
        bool overflow = false;
        switch (c.op) {
        case '+': r = dec_add(a, b, &overflow); break;
        case '-': r = dec_sub(a, b, &overflow); break;
        case '*': r = dec_mul(a, b, &overflow); break;
        default: r = dec_div(a, b, &overflow);
        }
        EXPECT_EQ(dec_to_text(r), c.result) << c.a << c.op << c.b;
        EXPECT_EQ(overflow, *c.result == '\0') << c.a << c.op << c.b;
    }
    // 1/3 keeps 32 digits, and rounds to a declared scale.
    fgl_decimal third = dec_div(Dec("1"), Dec("3"));
    EXPECT_EQ(dec_to_text(third), "0." + std::string(32, '3'));
    fgl_decimal money = fgl_decimal::declare(15, 2);
    ASSERT_TRUE(dec_assign(money, third));
    EXPECT_EQ(dec_to_text(money), "0.33");
    // A NULL operand makes the result NULL.
    EXPECT_TRUE(dec_add(Dec("1"), fgl_decimal()).is_null());
    EXPECT_TRUE(dec_mul(Dec("1.5"), Dec("1.5")) == Dec("2.25"));
    // Equality goes by value, not by the number of decimals stored.
    EXPECT_TRUE(Dec("2.50") == Dec("2.5"));
    EXPECT_TRUE(Dec("-1") < Dec("0.001"));
    // Comparisons hold for values whose scales are far apart (no common scale fits 32 digits).
    const std::string big = "1" + std::string(31, '0');
    // This is 10 to the power -31 and big is 10 to the power 31. Written at one scale, big would
    // need 32 integer digits and 31 decimals, 63 in all, so a comparison that first aligns the
    // scales cannot hold it.
    const std::string tiny = "0." + std::string(30, '0') + "1";
    struct Order {
        std::string a, b;
        int sign;
    } orders[] = {
        {"0.1", big, -1},   {big, "0.1", 1},      {"-0.1", big, -1},   {"-" + big, "0.1", -1},
        {tiny, big, -1},    {big, tiny, 1},       {"-0.5", "0.5", -1}, {"-0.5", "0", -1},
        {"1.10", "1.1", 0}, {"-2.25", "-2.3", 1},
    };
    for (const Order& o : orders) {
        // Starting from true shows that dec_compare itself clears the flag when both operands have
        // values.
        bool null = true;
        EXPECT_EQ(dec_compare(Dec(o.a.c_str()), Dec(o.b.c_str()), &null), o.sign)
            << o.a << " vs " << o.b;
        EXPECT_FALSE(null);
    }
}

// Assigning rounds half away from zero to the target's scale, so 1234.565 and -1234.565 both grow
// in magnitude. The precision check comes after the rounding: a DECIMAL(5,2) has three integer
// places, and 999.995 fails only because it becomes 1000.00.
TEST_F(FglDateDecimal, DecimalAssignRoundsAndChecksPrecision) {
    struct Case {
        int p, s;
        const char *value, *stored;  // nullptr: does not fit
    } cases[] = {
        {15, 2, "1234.567", "1234.57"},
        {15, 2, "1234.565", "1234.57"},
        {15, 2, "-1234.565", "-1234.57"},
        {15, 2, "0.004", "0.00"},
        {15, 0, "36.5", "37"},
        {15, 2, "7", "7.00"},
        {15, 0, "999999999999999", "999999999999999"},
        {15, 0, "1000000000000000", nullptr},
        {5, 2, "999.995", nullptr},  // rounds up to 1000.00: four integer digits in a DECIMAL(5,2)
    };
    for (const Case& c : cases) {
        fgl_decimal t = fgl_decimal::declare(c.p, c.s);
        bool ok = dec_assign(t, Dec(c.value));
        EXPECT_EQ(ok, c.stored != nullptr) << c.value;
        if (c.stored) {
            EXPECT_EQ(dec_to_text(t), c.stored) << c.value;
        }
    }
    // Conversion to an integer cuts the fraction off toward zero, unlike assignment to scale 0
    // above, where 36.5 became 37.
    EXPECT_EQ(dec_to_int(Dec("36.5")), 36);
    EXPECT_EQ(dec_to_int(Dec("-36.5")), -36);
    EXPECT_FALSE(dec_to_int(fgl_decimal()).has_value());
}

TEST_F(FglDateDecimal, DecimalToAndFromSqlHostVariable) {
    sql_decimal s;
    // The host variable carries a whole number and a scale: 1234.50 travels as 123450 with scale
    // 2.
    ASSERT_TRUE(dec_to_sql(Dec("1234.50", 15, 2), &s));
    EXPECT_EQ(s.units, 123450);
    EXPECT_EQ(s.scale, 2);
    EXPECT_FALSE(s.is_null);
    // The precision is passed in separately on the way back.
    fgl_decimal back = dec_from_sql(s, 15);
    EXPECT_EQ(dec_to_text(back), "1234.50");
    EXPECT_EQ(back.precision, 15);
    // NULL converts successfully and is marked in is_null; a false return is kept for values that
    // do not fit.
    ASSERT_TRUE(dec_to_sql(fgl_decimal(), &s));
    EXPECT_TRUE(s.is_null);
    EXPECT_TRUE(dec_from_sql(s).is_null());
    EXPECT_FALSE(dec_to_sql(Dec("1234567890123456789"), &s));  // 19 digits: beyond the client
}

}  // namespace
