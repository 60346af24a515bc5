// The query syntax of one field and the condition text it gives, per column type; input
// that the type does not take is refused with a message.
#include "screen_test_fixture.h"

namespace {

// These helpers name just the members their kind needs and leave the rest of form_type to its
// defaults.
form_type Int() { return {form_kind::integer}; }
form_type Small() { return {form_kind::smallint}; }
// The 0 fills the length, so 15 becomes the precision and 2 the scale. That leaves 13 digits
// before the point: 12345678901234.5 has 14 and is refused, and so is 1.234 with its three
// decimals.
form_type Dec() { return {form_kind::decimal, 0, 15, 2}; }
form_type Day() { return {form_kind::date}; }
form_type Chr() { return {form_kind::character, 20}; }

struct Case {
    form_type type;
    const char* input;
    const char* where;  // nullptr: refused
};

}  // namespace

TEST_F(FglScreenTest, FieldQueriesGiveTheirConditions) {
    // Numbers and dates are parsed and written out anew, not copied: 007 gives 7, -0012.50 gives
    // -12.5, and 01/31/92 gives day 33633, which is 30 after the 33603 of 1/1/92. CHAR input goes
    // into a double-quoted literal with each inner double quote doubled. A last backslash with
    // nothing to quote stays single in an equality but is doubled in a matches pattern, where the
    // backslash is itself an escape character.
    const Case cases[] = {
        {Int(), "   ", ""},
        {Int(), "123", "(t.c = 123)"},
        {Int(), " 007 ", "(t.c = 7)"},
        {Int(), "-5", "(t.c = -5)"},
        {Int(), ">5", "(t.c > 5)"},
        {Int(), ">= 5", "(t.c >= 5)"},
        {Int(), "<5", "(t.c < 5)"},
        {Int(), "<=5", "(t.c <= 5)"},
        {Int(), "<>5", "(t.c <> 5)"},
        {Int(), "!=5", "(t.c <> 5)"},
        {Int(), "==5", "(t.c = 5)"},
        {Int(), "=5", "(t.c = 5)"},
        {Int(), "=", "(t.c is null)"},
        {Int(), "1:10", "(t.c between 1 and 10)"},
        {Int(), "1|3|>=9", "(t.c = 1 or t.c = 3 or t.c >= 9)"},
        {Int(), "2147483647", "(t.c = 2147483647)"},
        {Small(), "-32767", "(t.c = -32767)"},
        {Dec(), "1234.5", "(t.c = 1234.5)"},
        {Dec(), "-0012.50", "(t.c = -12.5)"},
        {Dec(), ".5:2", "(t.c between 0.5 and 2)"},
        {Day(), "01/31/92", "(t.c = 33633)"},
        {Day(), "1/1/92:12/31/92", "(t.c between 33603 and 33968)"},
        {Day(), ">=01/31/1992", "(t.c >= 33633)"},
        {Chr(), "smith", "(t.c = \"smith\")"},
        {Chr(), "sm*", "(t.c matches \"sm*\")"},
        {Chr(), "?mit[hy]", "(t.c matches \"?mit[hy]\")"},
        {Chr(), "=sm*", "(t.c = \"sm*\")"},
        {Chr(), "a|b*", "(t.c = \"a\" or t.c matches \"b*\")"},
        {Chr(), "a:m", "(t.c between \"a\" and \"m\")"},
        {Chr(), "=", "(t.c is null)"},
        // a backslash quotes the next character in every form, and is never part of the value
        {Chr(), "A\\|B", "(t.c = \"A|B\")"},
        {Chr(), "==A\\|B", "(t.c = \"A|B\")"},
        {Chr(), "AB\\*", "(t.c = \"AB*\")"},
        {Chr(), "x\\|y|z", "(t.c = \"x|y\" or t.c = \"z\")"},
        {Chr(), ">A\\|B", "(t.c > \"A|B\")"},
        {Chr(), "a\\:b:c\\*", "(t.c between \"a:b\" and \"c*\")"},
        {Chr(), "\\=", "(t.c = \"=\")"},
        {Chr(), "\\>5", "(t.c = \">5\")"},
        {Chr(), "a\\\\b", "(t.c = \"a\\b\")"},
        {Chr(), "\\ x", "(t.c = \" x\")"},
        {Chr(), "A\\|B*", "(t.c matches \"A\\|B*\")"},
        {Chr(), "a\\*b*", "(t.c matches \"a\\*b*\")"},
        {Chr(), "ab\\", "(t.c = \"ab\\\")"},
        {Chr(), "ab*\\", "(t.c matches \"ab*\\\\\")"},
        {Int(), "\\5:\\9", "(t.c between 5 and 9)"},
        // what would end or change a statement stays inside one literal
        {Chr(), "x\" or 1=1 --", "(t.c = \"x\"\" or 1=1 --\")"},
        {Chr(), "a\"; drop table t; --", "(t.c = \"a\"\"; drop table t; --\")"},
        {Chr(), "' or ''='", "(t.c = \"' or ''='\")"},
        {Chr(), "{ x", "(t.c = \"{ x\")"},
        // refused
        {Int(), "12a", nullptr},
        {Int(), "1.5", nullptr},
        {Int(), "99999999999", nullptr},
        {Int(), "1 or 1=1", nullptr},
        {Int(), "1; drop table t", nullptr},
        {Int(), "5*", nullptr},
        {Small(), "40000", nullptr},
        {Dec(), "1.234", nullptr},
        {Dec(), "1e5", nullptr},
        {Dec(), "12345678901234.5", nullptr},
        {Day(), "13/01/92", nullptr},
        {Day(), "02/30/92", nullptr},
        {Day(), "yesterday", nullptr},
        {Int(), ">", nullptr},
        {Int(), "1:", nullptr},
        {Int(), "1:2:3", nullptr},
        {Int(), "1||2", nullptr},
        {Chr(), "|", nullptr},
    };
    // The EXPECT checks let the loop go on after a failure, so one run reports every input that
    // went wrong, each labelled with its text.
    for (const Case& c : cases) {
        construct_condition r = construct_field_condition("t.c", c.type, c.input);
        // This tests the pointer, not the text. The blank input expects an empty string, so it
        // must succeed with no condition, while nullptr expects a refusal.
        if (c.where) {
            EXPECT_TRUE(r.ok) << c.input << ": " << r.error;
            EXPECT_EQ(r.text, c.where) << c.input;
        } else {
            EXPECT_FALSE(r.ok) << c.input << " gave " << r.text;
            // A refusal without a message also fails, because the message is what tells the user
            // why the field was not taken.
            EXPECT_FALSE(r.error.empty()) << c.input;
        }
    }
}
