// The value stack, its conversions, and the calling convention with -4501 and -4503.
#include <cstring>

#include "fgl_test_support.h"

namespace {

using FglValueStack = FglTest;

// Callees in the form the program's hand-written functions have.
int GetKeyLike(int) {
    vs_push_c_short(3000);
    return 1;
}
int ReturnsNothing(int) { return 0; }
// The first value pushed is result 0 and the second is result 1, so callers read the INTEGER 1
// before the CHAR "two".
int ReturnsTwo(int) {
    vs_push_c_long(1);
    vs_push_c_string("two");
    return 2;
}
std::string seen_flag;
int32_t seen_hit = 0;
int SetBatchFlagLike(int) {  // hit INTEGER, then flag CHAR(1); popped last first
    char flag[2];
    // The size counts the terminating NUL, so 2 bytes take exactly the one character of a CHAR(1).
    vs_pop_char(flag, sizeof flag);
    seen_flag = flag;
    seen_hit = vs_pop_long();
    return 0;
}
int GetBatchFlagLike(int) {
    int32_t hit = vs_pop_long();
    char local[3] = {hit == 2 ? 'B' : ' ', ' ', '\0'};  // pushed from a buffer that dies here
    vs_push_c_string(local);
    return 1;
}
int TwoParams(int nargs) {
    // The count is checked before anything is popped. With one argument the call ends in
    // RT_ERR_ARG_COUNT instead of the second pop taking a value that was not passed.
    vs_check_arg_count(nargs, 2);
    vs_pop_short();
    vs_pop_short();
    return 0;
}
int LeavesItsArgument(int) {  // ignores its argument and pushes one result
    vs_push_c_short(9);
    return 1;
}

TEST_F(FglValueStack, PopsConvertBetweenTypes) {
    struct CharCase {
        // The lambdas capture nothing, so they convert to plain function pointers; each pushes
        // exactly one value, which the loop pops again.
        void (*push)();
        int size;
        const char* expected;
    } char_cases[] = {
        {[] { vs_push_c_long(5); }, 4, "5  "},
        {[] { vs_push_c_short(-12); }, 6, "-12  "},
        {[] { vs_push_decimal(Dec("123456789012345", 15, 0)); }, 16, "123456789012345"},
        {[] { vs_push_decimal(Dec("1234.5", 15, 2)); }, 16, "1234.50        "},
        {[] { vs_push_date(fgl_date{36525}); }, 9, "01/01/00"},
        {[] { vs_push_c_string("ABCDEFGHIJKLMN"); }, 12, "ABCDEFGHIJK"},  // cut to size - 1
        {[] { vs_push_c_string(" "); }, 4, "   "},                        // blanks stay a value
        {[] { vs_push_c_string(""); }, 4, ""},                            // NULL: the empty CHAR
        {[] { vs_push_null(VS_INTEGER); }, 4, ""},
    };
    for (const CharCase& c : char_cases) {
        c.push();
        char buf[32];
        // Filling the buffer with 'x' makes a missing blank or NUL show up in the comparison. With
        // size 4, the INTEGER 5 must come out as '5', two blanks and the NUL.
        std::memset(buf, 'x', sizeof buf);
        vs_pop_char(buf, c.size);
        EXPECT_STREQ(buf, c.expected);
        // The pop has to remove its value in every case, NULL included, or the next case would
        // start on a stack that is not empty.
        EXPECT_EQ(vs_depth(), 0);
    }

    struct NumberCase {
        void (*push)();
        int32_t expected;
    } number_cases[] = {
        {[] { vs_push_c_string(" 42 "); }, 42},
        {[] { vs_push_c_string(" "); }, fgl_null_integer},    // ARG_VAL of a missing argument
        {[] { vs_push_c_string("abc"); }, fgl_null_integer},  // no number: NULL
        {[] { vs_push_decimal(Dec("36.5")); }, 36},
        {[] { vs_push_c_short(fgl_null_smallint); }, fgl_null_integer},
        {[] { vs_push_c_short(-7); }, -7},
    };
    for (const NumberCase& c : number_cases) {
        c.push();
        EXPECT_EQ(vs_pop_long(), c.expected);
    }
    // NULL is carried over to the SMALLINT's own NULL and does not count as a value out of range.
    vs_push_c_long(fgl_null_integer);
    EXPECT_EQ(vs_pop_short(), fgl_null_smallint);
    vs_push_c_long(120);
    EXPECT_EQ(vs_pop_short(), 120);
    vs_push_c_string("1234.567");
    EXPECT_EQ(dec_to_text(vs_pop_decimal()), "1234.567");
    vs_push_c_string("01/31/98");
    EXPECT_EQ(vs_pop_date().day, *date_from_mdy(1, 31, 1998));
    vs_push_c_string("not a date");
    EXPECT_TRUE(vs_pop_date().is_null());
}

TEST_F(FglValueStack, BadPopsAreFatal) {
    EXPECT_EQ(FatalCode([] { vs_pop_short(); }), RT_ERR_STACK_EMPTY);
    EXPECT_EQ(FatalCode([] {
                  // 40000 is a valid INTEGER but lies above 32767, the largest SMALLINT, so the
                  // narrowing pop is fatal instead of giving NULL.
                  vs_push_c_long(40000);
                  vs_pop_short();
              }),
              RT_ERR_SMALLINT_RANGE);
    EXPECT_EQ(FatalCode([] {
                  vs_push_c_string("99999999999");
                  vs_pop_long();
              }),
              RT_ERR_INTEGER_RANGE);
}

TEST_F(FglValueStack, RawConventionResultsStayReadableAboveDepth) {
    // The depth is noted before the argument is pushed, so setting it back later drops the
    // argument and the results together, whatever the callee left.
    int saved = vs_depth();
    vs_push_c_long(2);
    int n = GetBatchFlagLike(1);
    vs_set_depth(saved);
    ASSERT_EQ(n, 1);
    char mark[3];
    // Results are numbered from 0 upwards from the depth just restored. They must be read before
    // the next push, which would use the same places.
    vs_read_result_char(0, mark, sizeof mark);
    EXPECT_STREQ(mark, "B ");

    n = ReturnsTwo(0);
    vs_set_depth(saved);
    EXPECT_EQ(vs_read_result_integer(0), 1);
    EXPECT_EQ(vs_read_result_text(1).s, "two");
    // A depth may only be set back to one the stack can have; 99 is far beyond what was pushed
    // here.
    EXPECT_EQ(FatalCode([] { vs_set_depth(99); }), RT_ERR_STACK_EMPTY);
}

TEST_F(FglValueStack, TypedCallsPushInOrderAndCheckCounts) {
    vs_push_c_long(77);  // something of the caller's below the call
    int16_t key = fgl_call<int16_t>(GetKeyLike);
    EXPECT_EQ(key, 3000);
    EXPECT_EQ(vs_depth(), 1);

    // Arguments are pushed as written, 5 and then "B", so the callee pops the flag first and the
    // number second.
    fgl_call_void(SetBatchFlagLike, int32_t{5}, "B");
    EXPECT_EQ(seen_hit, 5);
    EXPECT_EQ(seen_flag, "B");
    EXPECT_EQ(vs_depth(), 1);

    EXPECT_EQ(fgl_call<fgl_text>(GetBatchFlagLike, 2).s, "B ");
    // Any hit other than 2 gives two blanks, and they come back as a value of two characters, not
    // as NULL or clipped.
    EXPECT_EQ(fgl_call<fgl_text>(GetBatchFlagLike, 3).s, "  ");
    fgl_call_void(ReturnsTwo);  // CALL without RETURNING drops the results
    EXPECT_EQ(vs_depth(), 1);

    int32_t one = 0;
    fgl_text two;
    // std::tie passes references, so the results are stored straight into the variables in the
    // order they were pushed.
    fgl_call_returning(ReturnsTwo, std::tie(one, two));
    EXPECT_EQ(one, 1);
    EXPECT_EQ(two.s, "two");

    // A callee that leaves its argument on the stack: its result is still found on top and
    // the caller's depth is put back.
    EXPECT_EQ(fgl_call<int16_t>(LeavesItsArgument, int16_t{4}), 9);
    EXPECT_EQ(vs_depth(), 1);
    EXPECT_EQ(vs_pop_long(), 77);

    struct CountCase {
        const char* what;
        // Every case returns an int only to share one pointer type; the loop ignores that value
        // and looks at the fatal code.
        int (*call)();
        int code;
    } cases[] = {
        {"no value where one is used", [] { return (int)fgl_call<int16_t>(ReturnsNothing); },
         RT_ERR_RESULT_COUNT},
        {"two values where one is used", [] { return (int)fgl_call<int32_t>(ReturnsTwo); },
         RT_ERR_RESULT_COUNT},
        {"RETURNING one of two",
         [] {
             int32_t a;
             fgl_call_returning(ReturnsTwo, std::tie(a));
             return 0;
         },
         RT_ERR_RESULT_COUNT},
        {"one argument for two",
         [] {
             fgl_call_void(TwoParams, int16_t{1});
             return 0;
         },
         RT_ERR_ARG_COUNT},
        {"two arguments for two",
         [] {
             fgl_call_void(TwoParams, int16_t{1}, int16_t{2});
             return 0;
         },
         0},
    };
    for (const CountCase& c : cases) {
        // A call that ended in a fatal error may leave values behind, so each case starts from a
        // reset stack.
        vs_reset();
        // Code 0 stands for a call that ended without a fatal error, which is what the last case
        // expects.
        EXPECT_EQ(FatalCode([&] { c.call(); }), c.code) << c.what;
    }
}

}  // namespace
