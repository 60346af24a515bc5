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
    ASSERT_TRUE(term_script_parse("F1 SNAP HOLD F2 hold HOLD ESC", "keys", &steps, &error)) << error;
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

}  // namespace
