// The field editor, form input and the string routines.
#include <cstring>
#include <string>
#include <vector>

#include "screen/field_editor.h"
#include "screen/form_input.h"
#include "screen/screen_state.h"
#include "screen/string_routines.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "screen_fixture.h"

namespace {

const uint16_t kLeft = Ext(pc_scan_left), kRight = Ext(pc_scan_right), kHome = Ext(pc_scan_home),
               kEnd = Ext(pc_scan_end), kIns = Ext(pc_scan_ins), kDel = Ext(pc_scan_del),
               kUp = Ext(pc_scan_up), kDown = Ext(pc_scan_down), kPgUp = Ext(pc_scan_pgup),
               kPgDn = Ext(pc_scan_pgdn), kF10 = Ext(pc_scan_f10);
// Differs from the windows' 0x07, so a cell's attribute tells whether the field painted it.
constexpr uint8_t kField = 0x70;

class FieldEditor : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_GE(OpenWindow(10, 5, 40, 5, "", nullptr, 0x07, 0x07), 0);
        // Counted from 1 inside the window, which starts at column 10, row 5: the field begins at
        // screen column 10 + 3 - 1 = 12, row 5 + 2 - 1 = 6.
        GotoXY(3, 2);
    }
};

struct EditCase {
    const char* what;
    const char* text;
    int16_t max_len;
    std::vector<uint16_t> keys;
    const char* result_text;
    // The code of the key that ended the edit: 13 for Enter, 27 for Esc, the scan code for keys
    // such as Up (72). F10 gives 81, the same as PgDn.
    uint8_t result;
};

// In the full field case X and Y overwrite to "XYC", End goes behind the C, 1 and 2 fill the five
// places and 3 is dropped. Trailing blanks are cut back to the cursor and no further, so blanks
// just typed survive. Esc does not restore the old text: "QBC" comes back with 27, and undoing is
// left to the caller.
TEST_F(FieldEditor, EditsText) {
    auto k = [](char c) { return Ascii(c); };
    const EditCase cases[] = {
        {"overwrite", "ABC", 5, {k('X'), k('Y'), kKeyEnter}, "XYC", 13},
        {"full field refuses a key",
         "ABC",
         5,
         {k('X'), k('Y'), kEnd, k('1'), k('2'), k('3'), kKeyEnter},
         "XYC12",
         13},
        {"insert into a full field",
         "ABC",
         3,
         {kIns, k('Z'), kRight, k('Z'), kKeyEnter},
         "ABC",
         13},
        {"insert", "ABC", 5, {kRight, kIns, k('X'), kKeyEnter}, "AXBC", 13},
        {"Ins twice changes nothing", "ABC", 5, {kIns, kIns, k('X'), kKeyEnter}, "XBC", 13},
        {"Home then Del", "ABC", 5, {kHome, kDel, kKeyEnter}, "BC", 13},
        {"Backspace at the start", "ABC", 5, {kKeyBackspace, kKeyEnter}, "ABC", 13},
        {"Backspace at the end", "ABC", 5, {kEnd, kKeyBackspace, kKeyEnter}, "AB", 13},
        {"Left then overwrite", "ABC", 5, {kEnd, kLeft, k('X'), kKeyEnter}, "ABX", 13},
        {"blanks right of the cursor go", "AB  ", 5, {kRight, kKeyEnter}, "AB", 13},
        {"blanks typed at the end stay", "AB", 5, {kEnd, k(' '), k(' '), kKeyEnter}, "AB  ", 13},
        {"codes above 127 are ignored", "ABC", 5, {Ascii('\xE9'), kKeyEnter}, "ABC", 13},
        {"control keys are ignored", "ABC", 5, {Ascii('\x0B'), kKeyEnter}, "ABC", 13},
        {"Esc", "ABC", 5, {k('Q'), kKeyEsc}, "QBC", 27},
        {"F10 as PgDn", "ABC", 5, {kF10}, "ABC", 81},
        {"PgDn", "ABC", 5, {kPgDn}, "ABC", 81},
        {"PgUp", "ABC", 5, {kPgUp}, "ABC", 73},
        {"Up", "ABC", 5, {kUp}, "ABC", 72},
        {"Down", "ABC", 5, {kDown}, "ABC", 80},
        {"over-long text is cut to the field", "ABCDEFG", 5, {kKeyEnter}, "ABCDE", 13},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new screen for each case, so the window and the cursor position have to be set up
        // again.
        StartScreen(pc_config{});
        ASSERT_GE(OpenWindow(10, 5, 40, 5, "", nullptr, 0x07, 0x07), 0);
        GotoXY(3, 2);
        display.keys.assign(c.keys.begin(), c.keys.end());
        char buf[16];
        std::strcpy(buf, c.text);
        // A value that neither the window nor the field uses, so that the check below shows the
        // attribute was put back.
        screen_state.cur_attr = 0x1E;
        EXPECT_EQ(EditField(buf, c.max_len, 0, kField), c.result);
        EXPECT_STREQ(buf, c.result_text);
        EXPECT_EQ(screen_state.cur_attr, 0x1E);
        // The normal cursor shape. The cases that end while inserting show that the block cursor
        // does not outlast the edit.
        EXPECT_EQ(pc_view().cursor_start, 6);
        EXPECT_TRUE(display.keys.empty());
    }
}

// The first recorded screen is the field before any key takes effect: the text, with blanks up to
// the full five columns, 12 to 16, all in the field's attribute. The hardware cursor counts from
// 0, so screen column 14, after "XY", reads as 13.
TEST_F(FieldEditor, DrawsFieldAndMovesCursor) {
    display.keys = {Ascii('X'), Ascii('Y'), kKeyEnter};
    char buf[8] = "ABC";
    EditField(buf, 5, 0, kField);
    // Field at window column 3, row 2: screen column 12, row 6.
    const std::vector<uint8_t>& first = display.screens[0];
    EXPECT_EQ(RowTextIn(first, 6, 12, 5), "ABC  ");
    EXPECT_EQ(CellIn(first, 16, 6).attr, kField);
    EXPECT_EQ(RowText(6, 12, 5), "XYC  ");
    EXPECT_EQ(pc_view().cursor_col, 13);  // after "XY"
}

TEST_F(FieldEditor, InsertRedrawsTextAndShowsBlockCursor) {
    display.keys = {kIns, Ascii('X'), kIns, kKeyEnter};
    char buf[8] = "ABC";
    EditField(buf, 5, 0, kField);
    // One entry for each key waited for: entry 1 follows the first Ins and entry 3 the second.
    // Screen 2 likewise shows the field after X was inserted.
    ASSERT_EQ(display.cursor_starts.size(), 4u);
    EXPECT_EQ(display.cursor_starts[1], 0);  // block while inserting
    EXPECT_EQ(display.cursor_starts[3], 6);  // normal again
    EXPECT_EQ(RowTextIn(display.screens[2], 6, 12, 5), "XABC ");
}

// The window is five columns wide from screen column 10, and the field starts at its column 4. So
// 1 and 2 take screen columns 13 and 14 and 3 goes to column 10 of the next row. Two Backspaces
// have to bring the cursor back over that edge.
TEST_F(FieldEditor, TextFollowsCursorOntoNextRow) {
    ASSERT_GE(OpenWindow(10, 5, 5, 3, "", nullptr, 0x07, 0x07), 0);
    GotoXY(4, 1);
    display.keys = {Ascii('1'), Ascii('2'), Ascii('3'), kKeyBackspace, kKeyBackspace, kKeyEnter};
    char buf[8] = "";
    EditField(buf, 6, 0, kField);
    EXPECT_STREQ(buf, "1");
    EXPECT_EQ(RowTextIn(display.screens[3], 6, 10, 1), "3");  // the third character wrapped
    EXPECT_EQ(pc_view().cursor_col, 13);                      // back on the first row, after "1"
    EXPECT_EQ(pc_view().cursor_row, 4);
}

// Both Take routines move text: what goes to the target leaves the source. A count of 0 empties
// the target and leaves the source alone; a count beyond the length takes all there is.
TEST(StringRoutines, TakeAndSubString) {
    char src[16] = "ABC", dst[16] = "old";
    TakeLeft(dst, src, 0);
    EXPECT_STREQ(dst, "");
    EXPECT_STREQ(src, "ABC");
    TakeLeft(dst, src, 10);
    EXPECT_STREQ(dst, "ABC");
    EXPECT_STREQ(src, "");
    std::strcpy(src, "ABCDEF");
    TakeRight(dst, src, 2);
    EXPECT_STREQ(dst, "EF");
    EXPECT_STREQ(src, "ABCD");

    // Positions count from 0, so start 4 of "ABCDEF" gives "EF" however many are asked for. A
    // start past the end gives an empty string, but a negative start leaves the target as it was.
    struct {
        int16_t start, n;
        const char* result;
    } cases[] = {{4, 10, "EF"}, {9, 3, ""}, {0, 3, "ABC"}, {-1, 3, "untouched"}};
    for (const auto& c : cases) {
        char out[16] = "untouched";
        SubString("ABCDEF", out, c.start, c.n);
        EXPECT_STREQ(out, c.result) << c.start;
    }
}

// Blanks inside the text stay, and a text of blanks alone becomes empty whichever side is trimmed.
TEST(StringRoutines, Trims) {
    struct {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {{"  ab  ", "ab  ", "  ab", "ab"},
                 {"   ", "", "", ""},
                 {"", "", "", ""},
                 {"a b", "a b", "a b", "a b"}};
    for (const auto& c : cases) {
        char l[16], r[16], b[16];
        std::strcpy(l, c.text);
        std::strcpy(r, c.text);
        std::strcpy(b, c.text);
        TrimLeft(l);
        TrimRight(r);
        TrimBoth(b);
        EXPECT_STREQ(l, c.left);
        EXPECT_STREQ(r, c.right);
        EXPECT_STREQ(b, c.both);
    }
    // The buffer is not initialised, so the comparison also shows that FillChars writes the
    // terminator.
    char f[8];
    FillChars(f, '-', 3);
    EXPECT_STREQ(f, "---");
}

// The loop fills three of the four records; the last stays as constructed and marks the end of the
// form. Each value has room for its field length of 10 and a terminator.
class Form : public ScreenTest {
protected:
    char v[3][11] = {"one", "two", "three"};
    FieldRecord fields[4];
    void SetUp() override {
        ScreenTest::SetUp();
        const char* labels[3] = {"First:", "Second:", "Third:"};
        for (int i = 0; i < 3; ++i) {
            fields[i].col = 2;
            fields[i].row = int16_t(2 + i);
            fields[i].label = labels[i];
            fields[i].value = v[i];
            fields[i].length = 10;
            fields[i].label_fg = 14;
            fields[i].label_bg = 1;
            fields[i].value_fg = 15;
            fields[i].value_bg = 4;
        }
        ASSERT_GE(OpenWindow(1, 1, 60, 10, "", nullptr, 0x07, 0x07), 0);
    }
};

// Down and Up wrap round at the ends. Enter moves to the next field and ends the form on the last
// one, which is why three are needed from the first field but one is enough after Up. In the first
// case three Downs return to the first field, where Z overwrites the o: "Zne".
TEST_F(Form, MovesBetweenFieldsWithWrapAround) {
    struct {
        const char* what;
        std::vector<uint16_t> keys;
        int16_t result;
        const char* v0;
        const char* v2;
    } cases[] = {
        {"Down on the third goes to the first",
         {kDown, kDown, kDown, Ascii('Z'), kKeyEsc},
         27,
         "Zne",
         "three"},
        {"Up on the first goes to the third", {kUp, Ascii('Q'), kKeyEnter}, 13, "one", "Qhree"},
        {"Enter on the third ends the form", {kKeyEnter, kKeyEnter, kKeyEnter}, 13, "one", "three"},
        {"PgUp ends the form", {kDown, kPgUp}, 73, "one", "three"},
        {"F10 ends the form as PgDn", {kF10}, 81, "one", "three"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases type into the first and third values alone, so these two are restored.
        std::strcpy(v[0], "one");
        std::strcpy(v[2], "three");
        display.keys.assign(c.keys.begin(), c.keys.end());
        screen_state.cur_attr = 0x07;
        EXPECT_EQ(FormInput(fields), c.result);
        EXPECT_STREQ(v[0], c.v0);
        EXPECT_STREQ(v[2], c.v2);
        EXPECT_EQ(screen_state.cur_attr, 0x07);
        EXPECT_TRUE(display.keys.empty());
    }
}

// A colour attribute is background times 16 plus foreground: 1 and 14 give 0x1E for the label, 4
// and 15 give 0x4F for the value. The second value starts one blank after "Second:", at column 10,
// and its ten columns end at 19. On a mono adapter the field's own colours are not used.
TEST_F(Form, ColoursInModeThreeAndMonoAttributesElsewhere) {
    display.keys = {kKeyEsc};
    FormInput(fields);
    EXPECT_EQ(RowText(3, 2, 6), "Second");
    EXPECT_EQ(CellAt(2, 3).attr, 0x1E);
    EXPECT_EQ(RowText(3, 10, 10), "two       ");
    EXPECT_EQ(CellAt(19, 3).attr, 0x4F);

    pc_config mono;
    mono.adapter = pc_adapter::mono;
    StartScreen(mono);
    ASSERT_GE(OpenWindow(1, 1, 60, 10, "", nullptr, 0x07, 0x07), 0);
    display.keys = {kKeyEsc};
    FormInput(fields);
    EXPECT_EQ(CellAt(2, 3).attr, screen_state.normal_attr);
    EXPECT_EQ(CellAt(19, 3).attr, screen_state.reverse_attr);
}

// All 1000 records are copies of a real field, so no end record is found. FormInput must give up
// with 1 before it draws anything or waits for a key.
TEST_F(Form, FormWithoutEndRecordIsRefused) {
    std::vector<FieldRecord> endless(1000, fields[0]);
    std::vector<uint8_t> before = ScreenBytes();
    EXPECT_EQ(FormInput(endless.data()), 1);
    EXPECT_EQ(ScreenBytes(), before);
}

}  // namespace
