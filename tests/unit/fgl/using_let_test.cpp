// USING pictures, display widths and the concatenating LET with its -4401 overflow.
#include "fgl_test_support.h"

namespace {

using FglUsingLet = FglTest;

// A single sign character stays in its place, a repeated one floats up to the first digit: -5
// gives "-  5" in -### but " -5" in --&. The sign needs a place as well, so -555 does not fit the
// three of --& and fills them with asterisks. Every result except those of the left-aligning <
// pictures has the picture's full width.
TEST_F(FglUsingLet, IntegerPictures) {
    struct Case {
        int32_t value;
        const char* picture;
        const char* expected;
    } cases[] = {
        // The pictures the program uses.
        {7, "&&&", "007"},
        {123, "&&&", "123"},
        {1234, "&&&", "***"},  // too wide: asterisks over the picture's width
        {0, "###&", "   0"},
        {42, "###&", "  42"},
        {9999, "###&", "9999"},
        {12345, "###&", "****"},
        {0, "########&", "        0"},
        {123456789, "########&", "123456789"},
        {1234567890, "########&", "*********"},
        {0, "###############", "               "},  // # only: zero shows as blanks
        {5, "###############", "              5"},
        // The other picture characters.
        {12, "<<<<", "12"},
        {0, "<<<&", "0"},
        {1234567, "#,###,###", "1,234,567"},
        {12, "#,###,###", "       12"},
        {1234, "&&,&&&", "01,234"},
        {12, "**,***", "****12"},
        {-5, "-###", "-  5"},
        {5, "-###", "   5"},
        {-5, "--&", " -5"},
        {-55, "--&", "-55"},
        {-555, "--&", "***"},  // no room left for the floating sign
        {5, "+##", "+ 5"},
        {-5, "+##", "- 5"},
        {5, "++&", " +5"},
        {-1234, "(###,###)", "(  1,234)"},
        {1234, "(###,###)", "   1,234 "},
        {-12, "((((&)", "  (12)"},
        {12, "$$$$&", "  $12"},
        {12, "$###", "$ 12"},
        {-5, "###", "  5"},  // no sign position: the magnitude only
        {fgl_null_integer, "###&", "    "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fgl_using(c.value, c.picture).s, c.expected) << c.value << " USING " << c.picture;
    EXPECT_EQ(fgl_using(int16_t{3}, "&&&").s, "003");
    // The small integer has a NULL value of its own, which must also print as blanks.
    EXPECT_EQ(fgl_using(fgl_null_smallint, "&&&").s, "   ");
}

// Values are given as text so that they are exact decimals. Rounding happens before the width
// check: 999999999999.995 becomes 1000000000000.00, whose 13 integer digits overflow the 12
// places, and all 15 positions turn into asterisks. With # before the point a zero integer part is
// left out, as in .01, while & prints it, as in 0.00.
TEST_F(FglUsingLet, DecimalPictures) {
    struct Case {
        const char* value;
        const char* picture;
        const char* expected;
    } cases[] = {
        {"123456789012345", "###############", "123456789012345"},
        {"42", "###############", "             42"},
        {"1234.5", "############.##", "        1234.50"},
        {"1234.567", "############.##", "        1234.57"},  // rounded half away from zero
        {"1234.565", "############.##", "        1234.57"},
        {"-1234.565", "-###########.##", "-       1234.57"},
        {"0.005", "############.##", "            .01"},
        {"0", "############.##", "            .00"},
        {"0", "###########&.&&", "           0.00"},
        {"999999999999.995", "############.##", "***************"},  // rounding carries over
        {"1234567890123.45", "############.##", "***************"},
        {"1234.5", "$$$,$$&.&&", " $1,234.50"},
        {"12.3", "**,**&.&&", "****12.30"},
        {"-12.5", "###.##-", " 12.50-"},
        {"12.5", "###.##-", " 12.50 "},
        {"2.5", "#", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fgl_using(Dec(c.value), c.picture).s, c.expected)
            << c.value << " USING " << c.picture;
    // A declared decimal is NULL until something is assigned, and prints as blanks over the
    // picture's width of 15.
    EXPECT_EQ(fgl_using(fgl_decimal::declare(15, 2), "############.##").s, std::string(15, ' '));
    // The picture decides the layout here, whatever date format is set.
    EXPECT_EQ(fgl_using(fgl_date{36525}, "dd.mm.yyyy").s, "01.01.2000");
}

// Each type has a fixed width, and NULL fills it with blanks: 6 for a small integer, 11 for an
// integer, precision plus 2 for a decimal, so 17 for DECIMAL(15,2). A CHAR is padded to its
// declared length unless it is clipped.
TEST_F(FglUsingLet, DisplayWidths) {
    char c8[9] = "AB";  // a CHAR(8) that C code left shorter
    struct Case {
        std::string got, expected;
    } cases[] = {
        {fgl_display(int16_t{1}), "     1"},
        {fgl_display(int16_t{-32767}), "-32767"},
        {fgl_display(fgl_null_smallint), "      "},
        {fgl_display(int32_t{7}), "          7"},
        {fgl_display(int32_t{-2147483647}), "-2147483647"},
        {fgl_display(fgl_null_integer), "           "},
        {fgl_display(c8), "AB      "},
        {fgl_display(fgl_clipped(c8)), "AB"},
        {fgl_display("literal"), "literal"},
        {fgl_display(fgl_date{36525}), "01/01/00"},
        {fgl_display(fgl_date{}), "        "},
        {fgl_display(Dec("1234.5", 15, 2)), "          1234.50"},
        {fgl_display(Dec("42", 15, 0)), "               42"},
        // The search statement's piece for sequence number 1: "= ", five blanks, the digit.
        {fgl_display("app_seq = ", int16_t{1}), "app_seq =      1"},
    };
    // These texts were made while the table was being built, under the fixture's MDY2/, so the
    // change of format below does not affect them.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    date_set_format(*date_parse_dbdate("MDY4/"));
    EXPECT_EQ(fgl_display(fgl_date{36525}), "01/01/2000");
    // The width of a date follows the format: 8 characters with two-digit years, 10 with four.
    EXPECT_EQ(date_display_width(), 10);
}

TEST_F(FglUsingLet, ConcatenatingLetFitsOrStopsWith4401) {
    // The overlay name: up to 8 characters and ".FOV" fit a CHAR(12), 9 do not.
    struct Case {
        const char* overlay_file;
        const char* expected;  // nullptr: -4401
    } cases[] = {
        {"INV", "INV.FOV     "},
        {"ABCDEFGH", "ABCDEFGH.FOV"},
        {"ABCDEFGHI", nullptr},
    };
    for (const Case& c : cases) {
        // The target starts with known contents so that a failed LET can be shown to have written
        // nothing, not even the part that would fit.
        char overlay_name[13] = "untouched   ";
        char file[13];
        fgl_char_assign(file, 12, c.overlay_file);
        int code = FatalCode([&] {
            // Without clipping, file would count with its full 12 characters, and with the four of
            // .FOV even INV would overflow.
            fgl_let({"qzmain", 212}, overlay_name, fgl_clipped(file), ".FOV");
        });
        if (c.expected) {
            EXPECT_EQ(code, 0) << c.overlay_file;
            EXPECT_STREQ(overlay_name, c.expected);
        } else {
            EXPECT_EQ(code, RT_ERR_LET_TOO_LONG) << c.overlay_file;
            EXPECT_STREQ(overlay_name, "untouched   ") << "the target is left as it was";
        }
    }
}

TEST_F(FglUsingLet, HitRowFitsWithTwoDigitYearsOnly) {
    // A row of 78: mark, number, name, reference, date, page count.
    char row[79];
    // The pieces add up to exactly 78: 2 + 15 + 1 + 30 + 1 + 15 + 1 + 8 + 1 + 4. There is no spare
    // position, so widening any one of them stops the program with -4401.
    char name[31], ref[16];
    fgl_char_assign(name, 30, "Smith Trading");
    fgl_char_assign(ref, 15, "REF-1");
    // The lambda formats the date afresh on each call, so running it again after the format change
    // tests the longer date.
    auto build = [&] {
        fgl_let({"qzi01qbe", 400}, row, "  ", fgl_using(Dec("1234567", 15, 0), "###############"),
                " ", name, " ", ref, " ", fgl_date{36525}, " ", fgl_using(int16_t{16}, "###&"));
    };
    EXPECT_EQ(FatalCode(build), 0);
    EXPECT_EQ(std::string(row).size(), 78u);
    EXPECT_EQ(std::string(row).substr(0, 18), "          1234567 ");
    // The date starts at 65 = 2 + 15 + 1 + 30 + 1 + 15 + 1; eight characters, a blank and the four
    // of the page count end the row.
    EXPECT_EQ(std::string(row).substr(65, 13), "01/01/00   16");
    // Four-digit years make the date 10 characters long and the row 80, two too many.
    date_set_format(*date_parse_dbdate("MDY4-"));
    EXPECT_EQ(FatalCode(build), RT_ERR_LET_TOO_LONG);
    fgl_char<5> c;
    // The small integer counts with its display width of 6, so the total is 8 characters for a
    // target of 5, although the number has one digit.
    EXPECT_EQ(FatalCode([&] { fgl_let({"m", 1}, c, "AB", int16_t{1}); }), RT_ERR_LET_TOO_LONG);
    fgl_let({"m", 1}, c, "AB");
    // A shorter result is filled up with blanks to the declared length.
    EXPECT_STREQ(c.c_str(), "AB   ");
}

}  // namespace
