/*
 * Gives key scripts to term_script_parse and QZ_PC values to term_pc_config, which both return
 * false and fill an error text on bad input. Parsed steps are flattened to plain key words so that
 * a whole script can be compared with one list. Each table case starts with new output objects, so
 * nothing left from one parse can make the next one pass.
 */
#include "term/key_script.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint16_t> keys_of(const std::vector<term_script_step>& steps) {
    std::vector<uint16_t> k;
    // Every step that is not a key becomes 0xFFFF, so SNAP and SNAP-ATTR look alike here and their
    // kinds have to be checked separately.
    for (const auto& s : steps) k.push_back(s.kind == term_script_step::key ? s.bios_word : 0xFFFF);
    return k;
}

TEST(TermKeyScript, TokensQuotesEscapesAndComments) {
    // After the C++ escapes the third line holds "a\"b\\c#d", which is seven keys: inside quotes #
    // is typed, outside it starts a comment.
    const char* script =
        "# a comment line\n"
        "\"ab\" ENTER   # typed, then Enter\n"
        "SNAP \"a\\\"b\\\\c#d\" F10 esc\n"
        "SNAP-ATTR ALT-0 ALT-X CTRL-C CTRL-H SHIFT-TAB CTRL-PGDN SPACE BS\n"
        "\"\xc3\xa9\xc3\xbc\xe2\x94\x80\"\n";
    std::vector<term_script_step> steps;
    std::string error;
    ASSERT_TRUE(term_script_parse(script, "keys", &steps, &error)) << error;
    const uint16_t snap = 0xFFFF;
    std::vector<uint16_t> want = {0x1E61, 0x3062, 0x1C0D, snap,   0x1E61, 0x2822, 0x3062,
                                  0x2B5C, 0x2E63, 0x0423, 0x2064, 0x4400, 0x011B, snap,
                                  0x8100, 0x2D00, 0x2E03, 0x2308, 0x0F00, 0x7600, 0x3920,
                                  0x0E08, 0x0082, 0x0081, 0x00C4};
    EXPECT_EQ(keys_of(steps), want);
    EXPECT_EQ(steps[3].kind, term_script_step::snap);
    EXPECT_EQ(steps[13].kind, term_script_step::snap_attr);
    EXPECT_EQ(steps[3].line, 3);
}

// Blank lines count in the reported line number. Valid UTF-8 outside the PC's characters and bytes
// that are not UTF-8 give different messages; in the Müller case the ü is accepted and the euro
// sign fails.
TEST(TermKeyScript, ErrorsNameFileLineAndToken) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"ENTER\nF11\n", "keys:2: unknown key name \"F11\""},
        {"ENTER\n\n  CTRL-1 ESC", "keys:3: unknown key name \"CTRL-1\""},
        {"\"open\nENTER", "keys:1: text without its closing quote"},
        {"\"a\\nb\"", "keys:1: unknown escape in text (only \\\" and \\\\ are known)"},
        {"F0", "keys:1: unknown key name \"F0\""},
        {"\"M\xc3\xbcller \xe2\x82\xac\"",
         "keys:1: character in text that the PC keyboard cannot type"},
        {"\"\xe2\x86\x90\"", "keys:1: character in text that the PC keyboard cannot type"},
        {"\"\xff\"", "keys:1: text is not UTF-8"},
    };
    for (const auto& c : cases) {
        std::vector<term_script_step> steps;
        std::string error;
        EXPECT_FALSE(term_script_parse(c.script, "keys", &steps, &error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

TEST(TermKeyScript, EmptyScriptHasNoSteps) {
    std::vector<term_script_step> steps;
    std::string error;
    ASSERT_TRUE(term_script_parse("  # nothing\n\n", "keys", &steps, &error));
    EXPECT_TRUE(steps.empty());
}

}  // namespace

#include "term/term.h"

namespace {

// Items are split by a comma or a blank, and the mode is read as hexadecimal, so mode=54 gives
// 0x54. Without a mode the adapter decides: 7 for mono, 3 for the others here.
TEST(TermPcConfig, ItemsOfQzPc) {
    struct Case {
        const char* value;
        bool ok;
        pc_adapter adapter;
        uint8_t mode;
        bool shadow;
    } cases[] = {
        {nullptr, true, pc_adapter::vga, 3, false},
        {"", true, pc_adapter::vga, 3, false},
        {"cga", true, pc_adapter::cga, 3, false},
        {"mono", true, pc_adapter::mono, 7, false},
        {"cga,mode=1", true, pc_adapter::cga, 1, false},
        {"shadow mode=54", true, pc_adapter::vga, 0x54, true},
        {"ega", false, pc_adapter::vga, 3, false},
        {"mode=xy", false, pc_adapter::vga, 3, false},
        {"mode=", false, pc_adapter::vga, 3, false},
    };
    for (const auto& c : cases) {
        pc_config cfg;
        std::string error;
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ASSERT_EQ(term_pc_config(c.value, &cfg, &error), c.ok) << error;
        // A refused value is checked only for an error naming the variable; the adapter and mode
        // in those rows are never compared.
        if (!c.ok) {
            EXPECT_NE(error.find("QZ_PC"), std::string::npos);
            continue;
        }
        EXPECT_EQ(cfg.adapter, c.adapter);
        EXPECT_EQ(cfg.start_mode, c.mode);
        EXPECT_EQ(cfg.shadow_buffer, c.shadow);
    }
}

}  // namespace
