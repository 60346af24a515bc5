// The key script's hold: keys after it are not seen by a look at the keyboard until the
// program waits for a key, and snapshots before the hold are written at that look.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "term/headless_display.h"
#include "term/key_script.h"

namespace {

constexpr uint16_t kF1 = 0x3B00, kF2 = 0x3C00, kEsc = 0x011B;

std::string Written(std::FILE* f) {
    std::fflush(f);
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
    return s;
}

TEST(TermHeadlessHold, HeldKeysReachOnlyAWait) {
    std::vector<term_script_step> steps;
    std::string error;
    ASSERT_TRUE(term_script_parse("F1 SNAP HOLD F2 hold HOLD ESC", "keys", &steps, &error))
        << error;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    term_headless_display d(steps, out, false);
    uint16_t k = 0;
    ASSERT_TRUE(d.peek_key(&k));
    EXPECT_EQ(k, kF1);
    EXPECT_EQ(d.wait_key(), kF1);
    // The snapshot before the hold comes with the first look; the looks find no key.
    EXPECT_FALSE(d.peek_key(&k));
    EXPECT_NE(Written(out).find("--- screen"), std::string::npos);
    EXPECT_FALSE(d.peek_key(&k));
    EXPECT_EQ(d.wait_key(), kF2);
    // Two holds in a row are passed by one wait.
    EXPECT_FALSE(d.peek_key(&k));
    EXPECT_EQ(d.wait_key(), kEsc);
    std::fclose(out);
}

// Work that looks at the keyboard for a long time while the keys after a hold wait is not
// ended as if the script were used up; a script that has nothing left after its hold is.
TEST(TermHeadlessHold, LongLooksAtAHoldWithKeysLeftNeverExhaustTheScript) {
    std::vector<term_script_step> steps;
    std::string error;
    ASSERT_TRUE(term_script_parse("F1 HOLD ESC", "keys", &steps, &error)) << error;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    term_headless_display d(steps, out, false, "QZI01QBE");
    EXPECT_EQ(d.wait_key(), kF1);
    uint16_t k = 0;
    for (int i = 0; i < 3000000; ++i) ASSERT_FALSE(d.peek_key(&k));
    EXPECT_EQ(d.wait_key(), kEsc);
    std::fclose(out);
}

TEST(TermHeadlessHoldDeath, LooksAfterTheLastKeyEndTheProgramWithItsName) {
    for (const char* script : {"F1", "F1 HOLD", "F1 SNAP HOLD SNAP"}) {
        SCOPED_TRACE(script);
        std::vector<term_script_step> steps;
        std::string error;
        ASSERT_TRUE(term_script_parse(script, "keys", &steps, &error)) << error;
        EXPECT_EXIT(
            {
                std::FILE* out = std::tmpfile();
                term_headless_display d(steps, out, false, "QZI01QBE");
                d.wait_key();
                uint16_t k = 0;
                for (;;) d.peek_key(&k);
            },
            ::testing::ExitedWithCode(3), "^QZI01QBE: key script exhausted\n$");
    }
}

}  // namespace
