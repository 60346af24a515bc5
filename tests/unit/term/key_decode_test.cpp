#include "term/key_decode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* bytes;
    uint16_t key;
};

// What real terminals send (xterm, tmux/screen, rxvt, Linux console) and the BIOS word
// the PC keyboard gives for the same key.
const Case cases[] = {
    {"\033OP", 0x3B00},    {"\033OQ", 0x3C00},    {"\033OR", 0x3D00},    {"\033OS", 0x3E00},
    {"\033[11~", 0x3B00},  {"\033[14~", 0x3E00},  {"\033[[A", 0x3B00},   {"\033[[E", 0x3F00},
    {"\033[15~", 0x3F00},  {"\033[17~", 0x4000},  {"\033[18~", 0x4100},  {"\033[19~", 0x4200},
    {"\033[20~", 0x4300},  {"\033[21~", 0x4400},  {"\033[A", 0x4800},    {"\033[B", 0x5000},
    {"\033[C", 0x4D00},    {"\033[D", 0x4B00},    {"\033OA", 0x4800},    {"\033OD", 0x4B00},
    {"\033[H", 0x4700},    {"\033OH", 0x4700},    {"\033[1~", 0x4700},   {"\033[7~", 0x4700},
    {"\033[F", 0x4F00},    {"\033OF", 0x4F00},    {"\033[4~", 0x4F00},   {"\033[8~", 0x4F00},
    {"\033[5~", 0x4900},   {"\033[6~", 0x5100},   {"\033[2~", 0x5200},   {"\033[3~", 0x5300},
    {"\033[5;5~", 0x8400}, {"\033[6;5~", 0x7600}, {"\033[5;2~", 0x4900}, {"\033[1;5A", 0x4800},
    {"\033[Z", 0x0F00},    {"\r", 0x1C0D},        {"\t", 0x0F09},        {"\x7f", 0x0E08},
    {"\b", 0x0E08},        {"\x01", 0x1E01},      {"\x03", 0x2E03},      {"\x04", 0x2004},
    {"\x0b", 0x250B},      {"\x0c", 0x260C},      {"\x14", 0x1414},      {"\x1a", 0x2C1A},
    {"a", 0x1E61},         {"A", 0x1E41},         {"1", 0x0231},         {"!", 0x0221},
    {" ", 0x3920},         {"+", 0x0D2B},         {"\033a", 0x1E00},     {"\033P", 0x1900},
    {"\033x", 0x2D00},     {"\0331", 0x7800},     {"\0339", 0x8000},     {"\0330", 0x8100},
    {"\xc3\xa9", 0x0082},  // é typed in UTF-8 is code 130
};

TEST(TermKeyDecode, TerminalSequencesGiveBiosWords) {
    for (const auto& c : cases) {
        std::string b(c.bytes);
        uint16_t key = 0;
        size_t used = 0;
        auto r = term_decode_key(reinterpret_cast<const unsigned char*>(b.data()), b.size(), true,
                                 &key, &used);
        ASSERT_EQ(r, term_decode_result::key) << ::testing::PrintToString(b);
        EXPECT_EQ(key, c.key) << ::testing::PrintToString(b);
        EXPECT_EQ(used, b.size()) << ::testing::PrintToString(b);
    }
}

// Characters typed on a UTF-8 terminal reach the program as the PC keyboard gives them:
// their code page 437 code with scan code 0. A character the PC cannot type is dropped
// whole, a byte that is not UTF-8 alone, and nothing of either becomes a command key.
TEST(TermKeyDecode, TypedCharactersGiveTheirCodePage437Code) {
    struct Typed {
        const char* bytes;
        term_decode_result result;
        uint16_t key;
        size_t used;
    } cases[] = {
        {"\xc3\xbc", term_decode_result::key, 0x0081, 2},         // u umlaut
        {"\xc3\xa9", term_decode_result::key, 0x0082, 2},         // e acute
        {"\xc2\xa3", term_decode_result::key, 0x009C, 2},         // pound sign
        {"\xc3\x9f", term_decode_result::key, 0x00E1, 2},         // sharp s
        {"\xce\xb1", term_decode_result::key, 0x00E0, 2},         // alpha: 0xE0, not a grey key
        {"\xc2\xa0", term_decode_result::key, 0x00FF, 2},         // no-break space: 255
        {"\xe2\x94\x80", term_decode_result::key, 0x00C4, 3},     // box drawing, horizontal
        {"\xe2\x95\x94", term_decode_result::key, 0x00C9, 3},     // box drawing, double corner
        {"\xc3\xbcx", term_decode_result::key, 0x0081, 2},        // the next key stays
        {"\xe2\x82\xac", term_decode_result::skipped, 0, 3},      // euro sign: not in the page
        {"\xf0\x9f\x98\x80", term_decode_result::skipped, 0, 4},  // emoji, four bytes
        {"\xe2\x86\x90", term_decode_result::skipped, 0, 3},  // left arrow, glyph of 27: not Esc
        {"\xe2\x99\xaa", term_decode_result::skipped, 0, 3},  // note, glyph of 13: not Enter
        {"\xe2\x8c\x82", term_decode_result::skipped, 0, 3},  // house, glyph of 127: not Backspace
        {"\xff", term_decode_result::skipped, 0, 1},          // not UTF-8
        {"\x80x", term_decode_result::skipped, 0, 1},         // a stray continuation byte
        {"\xc3x", term_decode_result::skipped, 0, 1},         // a lead byte without its rest
    };
    for (const auto& c : cases) {
        std::string b(c.bytes);
        uint16_t key = 0;
        size_t used = 0;
        auto r = term_decode_key(reinterpret_cast<const unsigned char*>(b.data()), b.size(), true,
                                 &key, &used);
        ASSERT_EQ(r, c.result) << ::testing::PrintToString(b);
        EXPECT_EQ(used, c.used) << ::testing::PrintToString(b);
        if (r == term_decode_result::key) {
            EXPECT_EQ(key, c.key) << ::testing::PrintToString(b);
        }
    }
    // A character split between two reads waits for its rest, and is dropped once the
    // rest does not come.
    const unsigned char* half = reinterpret_cast<const unsigned char*>("\xe2\x94");
    uint16_t key = 0;
    size_t used = 0;
    EXPECT_EQ(term_decode_key(half, 2, true, &key, &used), term_decode_result::incomplete);
    EXPECT_EQ(term_decode_key(half, 2, false, &key, &used), term_decode_result::skipped);
    EXPECT_EQ(used, 2u);
}

TEST(TermKeyDecode, EscWaitsForTheRestOfASequence) {
    const unsigned char* esc = reinterpret_cast<const unsigned char*>("\033");
    uint16_t key = 0;
    size_t used = 0;
    EXPECT_EQ(term_decode_key(esc, 1, true, &key, &used), term_decode_result::incomplete);
    ASSERT_EQ(term_decode_key(esc, 1, false, &key, &used), term_decode_result::key);
    EXPECT_EQ(key, 0x011B);
    const unsigned char* part = reinterpret_cast<const unsigned char*>("\033[1");
    EXPECT_EQ(term_decode_key(part, 3, true, &key, &used), term_decode_result::incomplete);
    // Two keys in one read: the first is taken, the rest left for the next call.
    const unsigned char* two = reinterpret_cast<const unsigned char*>("\033[Ax");
    ASSERT_EQ(term_decode_key(two, 4, true, &key, &used), term_decode_result::key);
    EXPECT_EQ(key, 0x4800);
    EXPECT_EQ(used, 3u);
}

TEST(TermKeyDecode, UnknownSequencesAreDroppedWhole) {
    const unsigned char* f12 = reinterpret_cast<const unsigned char*>("\033[24~a");
    uint16_t key = 0;
    size_t used = 0;
    EXPECT_EQ(term_decode_key(f12, 6, true, &key, &used), term_decode_result::skipped);
    EXPECT_EQ(used, 5u);
}

}  // namespace
