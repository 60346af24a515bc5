/*
 * Lets a test provoke a fatal error and carry on. The exit hook throws fgl_exit up into the test,
 * while the other two hooks count their calls in fatal_log, which each setup zeroes. Every test
 * starts with dates in the MDY2/ form.
 */
#include "fgl_test_support.h"

fgl_fatal_log fatal_log;

namespace {
void throw_exit(int exit_status) { throw fgl_exit{exit_status}; }
void count_close() { ++fatal_log.closes; }
void count_leave() { ++fatal_log.leaves; }
}  // namespace

void FglTest::SetUp() {
    rt_reset();
    vs_reset();
    fatal_log = {};
    rt_set_exit_hook(throw_exit);
    rt_set_close_database_hook(count_close);
    rt_set_leave_screen_hook(count_leave);
    date_set_format(*date_parse_dbdate("MDY2/"));
}

void FglTest::TearDown() {
    rt_reset();
    vs_reset();
    date_reset();
}

fgl_decimal Dec(const char* text, int precision, int scale) {
    auto d = dec_from_text(text);
    EXPECT_TRUE(d.has_value()) << text;
    fgl_decimal v = d.value_or(fgl_decimal());
    // The default scale of -1 keeps the decimals as written; a scale of 0 or more rounds the value
    // into a declared decimal.
    if (scale >= 0) {
        fgl_decimal t = fgl_decimal::declare(precision, scale);
        EXPECT_TRUE(dec_assign(t, v)) << text;
        return t;
    }
    v.precision = static_cast<int16_t>(precision);
    return v;
}
