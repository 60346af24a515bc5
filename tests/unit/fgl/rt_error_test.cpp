// status from result codes, the message table, and the fatal-error exit itself.
#include "fgl/scr_state.h"
#include "fgl_test_support.h"

namespace {

using FglRtError = FglTest;

// The kept 16 bits are read as a signed number. 0x12345 loses its top digit and gives 0x2345, and
// -70000 becomes -70000 + 65536 = -4464.
TEST_F(FglRtError, StatusIsTheLow16BitsOfTheCode) {
    struct Case {
        int32_t code;
        int status;
    } cases[] = {{0, 0},         {100, 100},        {-201, -201},
                 {-4401, -4401}, {0x12345, 0x2345}, {-70000, -4464}};
    for (const Case& c : cases) {
        EXPECT_EQ(rt_status_from_code(c.code), c.status) << c.code;
        // The result is also stored in the global status, not just returned.
        EXPECT_EQ(status, c.status);
    }
    sql_comm_area.code = -206;
    EXPECT_EQ(rt_status_from_sql(), -206);
    // The communication area is global, so the test puts it back to its start value by hand.
    sql_comm_area = sql_comm_record{};
}

TEST_F(FglRtError, EveryErrorTheProgramCanMeetHasOurText) {
    for (int code : {-4401, -4501, -4503, -4505, -1110, -1141, -1107, -1109, -1111, -1112, -1133,
                     -1134, -1142, -1144, -1145, -1213, -1214, -1215, -1226, -1326, -201,  -206,
                     -217,  -239,  -268,  -284,  -310,  -329,  -349,  -400,  -404,  -243,  -244,
                     -245,  -240,  -271,  -289,  -346,  -236,  -254,  -324,  -391,  -1279, -999}) {
        std::string text = rt_error_text(code);
        EXPECT_FALSE(text.empty()) << code;
        // A code without an entry still gets a text, the fallback checked at the end, so a text
        // that is merely not empty would prove nothing.
        EXPECT_NE(text, "Unknown error.") << code;
    }
    EXPECT_STREQ(rt_error_text(-31999), "Unknown error.");
}

TEST_F(FglRtError, CheckStatusStopsOnNegativeOnly) {
    // 100 is a positive status and must let the program go on, just as 0 does.
    for (int s : {0, 100}) {
        status = s;
        EXPECT_EQ(FatalCode([] { rt_check_status({"qzmain", 10}); }), 0);
    }
    status = -206;
    EXPECT_EQ(FatalCode([] { rt_check_status({"qzmain", 10}); }), -206);
    // The passes with 0 and 100 raised nothing, so both counts belong to the one fatal error: the
    // screen is left once and the database closed once.
    EXPECT_EQ(fatal_log.leaves, 1);
    EXPECT_EQ(fatal_log.closes, 1);
}

TEST_F(FglRtError, FatalReportAndPositionOfRuntimeRaisedErrors) {
    // fgl_call is given no position of its own, so the report has to take module and line from the
    // last rt_at.
    rt_at({"scroll", 88});
    ::testing::internal::CaptureStderr();
    try {
        // The lambda returns 0 as its number of values while the caller expects one int16_t, which
        // raises -4503.
        fgl_call<int16_t>([](int) { return 0; });
        ADD_FAILURE() << "no fatal error";
    } catch (const fgl_exit& e) {
        EXPECT_EQ(e.exit_status, 1);
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Program stopped at \"scroll\", line number 88.\n"
              "Run-time error number -4503.\n"
              "A function returned the wrong number of values for its caller.\n");

    // A failed statement's own message follows, whatever range its code is in; a stale one
    // of another code does not.
    struct Case {
        int32_t sql_code;
        int fatal_code;
        bool shows_detail;
    } cases[] = {{-329, -329, true}, {-1279, -1279, true}, {-206, -4401, false}};
    // The message is shown only when the code in the communication area equals the fatal one. In
    // the last row -206 is left over from an earlier statement and -4401 is being reported, so its
    // text must stay out.
    for (const Case& c : cases) {
        sql_comm_area.code = c.sql_code;
        sql_comm_area.message = "detail of the statement";
        ::testing::internal::CaptureStderr();
        try {
            rt_fatal_error({"qzmain", 5}, c.fatal_code);
        } catch (const fgl_exit&) {}
        err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("detail of the statement") != std::string::npos, c.shows_detail)
            << c.sql_code << ": " << err;
    }
    sql_comm_area = sql_comm_record{};
}

// A failed screen statement's details (the form or help file and its line) follow its
// report; the details of an earlier statement that has since succeeded do not.
TEST_F(FglRtError, FatalReportNamesTheFileOfAFailedScreenStatement) {
    // scr_fail stores a code with its detail and scr_ok withdraws it. The detail is reported only
    // if it is still stored and its code matches: the third row fails the first condition, the
    // fourth the second.
    struct Case {
        int fail_code;
        bool later_ok;
        int fatal_code;
        bool shows_detail;
    } cases[] = {{-1110, false, -1110, true},
                 {-1111, false, -1111, true},
                 {-1110, true, -1110, false},
                 {-1110, false, -4401, false}};
    for (const Case& c : cases) {
        scr_fail(c.fail_code, "form \\QZ\\FRM\\QZI01QBE line 7: no such field");
        if (c.later_ok) scr_ok();
        ::testing::internal::CaptureStderr();
        try {
            rt_fatal_error({"qzi01qbe", 165}, c.fatal_code);
        } catch (const fgl_exit&) {}
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("QZI01QBE line 7: no such field") != std::string::npos, c.shows_detail)
            << c.fail_code << " " << c.later_ok << " " << c.fatal_code << ": " << err;
    }
    // The last case leaves a failure stored, so it is cleared for the tests that follow.
    scr_ok();
}

// The real exit: screen left, database closed, status 1, report on standard error.
void leave_screen_marker() { std::fputs("[screen left]\n", stderr); }
// The two marks appear in the same stream as the report, which lets the death test check the order
// of the steps and not only that they happened.
void close_marker() { std::fputs("[database closed]\n", stderr); }

// A plain TEST is used because the fixture's exit hook throws, and here the process really has to
// end. The nine letters and .FOV make 13 characters, one more than the CHAR(12) target holds, so
// fgl_let raises -4401.
TEST(FglRtErrorDeathTest, FatalErrorExitsWithStatusOne) {
    // The threadsafe style runs the test binary afresh for the child process instead of continuing
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument is a regular expression, hence the escaped brackets. It requires the
    // screen to be left before the report is written and the database to be closed after it.
    EXPECT_EXIT(
        {
            rt_reset();
            rt_set_leave_screen_hook(leave_screen_marker);
            rt_set_close_database_hook(close_marker);
            char overlay_name[13];
            fgl_let({"qzmain", 212}, overlay_name, "ABCDEFGHI", ".FOV");
        },
        ::testing::ExitedWithCode(1),
        "\\[screen left\\]\nProgram stopped at \"qzmain\", line number 212.\nRun-time error number "
        "-4401.\n"
        "The result of a concatenation is too long.*\n\\[database closed\\]");
}

}  // namespace
