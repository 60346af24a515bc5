// The note editor: lines of a note, counting, printing, editing and showing.
#include <cstdio>
#include <cstring>
#include <string>

#include "screen/note_editor.h"
#include "screen/screen_state.h"
#include "screen/window.h"
#include "screen_fixture.h"

namespace {

std::string Blanks(size_t n) { return std::string(n, ' '); }

// A 500-character note of blanks with text placed at 0-based positions.
std::string Note(std::initializer_list<std::pair<size_t, const char*>> texts = {}) {
    // Each text overwrites as many characters as it has, so the note keeps its length as long as
    // the text ends by position 500; one running past the end would lengthen it.
    std::string note = Blanks(kNoteChars);
    for (const auto& [at, text] : texts) note.replace(at, std::strlen(text), text);
    return note;
}

std::string Printed(const std::string& note, int16_t* result) {
    // The printer writes to a stream, so its output goes through a temporary file. The flush and
    // rewind below are needed between writing and reading the same stream.
    FILE* f = std::tmpfile();
    *result = PrintNoteText(f, note.c_str(), "03/04/93", "JOHN", "SMITH");
    std::fflush(f);
    std::rewind(f);
    std::string out;
    // The character is held in an int so that EOF stays distinct from a byte of 0xFF.
    for (int c; (c = std::fgetc(f)) != EOF;) out += char(c);
    std::fclose(f);
    return out;
}

TEST(NoteLines, CountsLastLineInUse) {
    struct {
        const char* what;
        std::string note;
        int16_t count;
    } cases[] = {
        {"all blank", Note(), 0},
        {"position 251 is on line 6", Note({{250, "x"}}), 6},
        {"lines 1 and 10", Note({{0, "first"}, {450, "last"}}), 10},
        {"a short text ends at its NUL", "ABC", 1},
        {"empty", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CountNoteLines(c.note.c_str()), c.count) << c.what;
}

TEST(NoteLines, PrintsHeaderAndLinesInUse) {
    // Starts at a value the checks do not expect, so the 0 below must come from the call.
    int16_t result = -1;
    EXPECT_EQ(Printed(Note(), &result), "");
    EXPECT_EQ(result, 0);

    std::string note = Note({{250, "x"}});
    std::string expected = "\n     03/04/93   JOHN SMITH:\n";
    for (int k = 0; k < 6; ++k) expected += Blanks(18) + note.substr(size_t(k) * 50, 50) + "\n";
    EXPECT_EQ(Printed(note, &result), expected);
    // One heading plus six note lines; the blank line before the heading is not counted.
    EXPECT_EQ(result, 7);
}

TEST(NoteLines, SplitAndJoinKeepFixedLines) {
    std::string note = Note({{0, "line one"}, {50, "line two"}}) + "tail";
    // Fifty characters of a line and its NUL.
    char buf[kNoteLines][51];
    char* lines[kNoteLines];
    for (int k = 0; k < kNoteLines; ++k) lines[k] = buf[k];
    SplitNote(note.c_str(), lines);
    EXPECT_EQ(std::string(lines[1]), "line two" + Blanks(42));
    // Leaves a NUL after five characters. JoinNote has to fill the other 45 with blanks, or the
    // fixed 50-character lines would shift or keep old text.
    std::strcpy(lines[1], "short");
    JoinNote(note.data(), lines);
    EXPECT_EQ(note.substr(50, 50), "short" + Blanks(45));
    EXPECT_EQ(note.substr(500), "tail");  // nothing after the note is written
}

using NoteEditor = ScreenTest;

TEST_F(NoteEditor, EditResultsAndEditedText) {
    struct {
        const char* what;
        std::vector<uint16_t> keys;
        // Esc gives 27, PgUp its scan code 73, and the other endings 13. In the last case Up from
        // the first line must reach the tenth, where Enter ends the edit.
        int16_t result;
        std::string line1;
    } cases[] = {
        {"Esc keeps the edit in the buffer", {Ascii('H'), Ascii('i'), kKeyEsc}, 27, "Hi"},
        {"PgDn", {Ascii('A'), Ext(pc_scan_pgdn)}, 13, "A"},
        {"F10", {Ext(pc_scan_f10)}, 13, ""},
        {"PgUp", {Ext(pc_scan_pgup)}, 73, ""},
        {"Enter on the tenth line", {Ext(pc_scan_up), kKeyEnter}, 13, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartScreen(pc_config{});
        ASSERT_GE(OpenWindow(2, 2, 76, 20, kSingleBox, nullptr, 0x1A, 0x1E), 0);
        std::string note = Note({{50, "second"}});
        // Makes the NUL element 500 of the string, since the editor works directly in this buffer.
        note.push_back('\0');
        display.keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(EditNoteText(note.data(), 7, 2), c.result);
        EXPECT_EQ(note.substr(0, 50), c.line1 + Blanks(50 - c.line1.size()));
        EXPECT_EQ(note.substr(50, 50), "second" + Blanks(44));
        // The editor took the key that ends it and left nothing queued for a later wait.
        EXPECT_TRUE(display.keys.empty());
    }
}

TEST_F(NoteEditor, TypingPastFiftyDoesNotFlow) {
    ASSERT_GE(OpenWindow(2, 2, 76, 20, kSingleBox, nullptr, 0x1A, 0x1E), 0);
    std::string note = Note() + '\0';
    display.Type(std::string(52, 'w'));
    display.keys.push_back(kKeyEsc);
    EXPECT_EQ(EditNoteText(note.data(), 7, 2), 27);
    EXPECT_EQ(note.substr(0, 50), std::string(50, 'w'));
    EXPECT_EQ(note.substr(50, 450), Blanks(450));
}

TEST_F(NoteEditor, ShowAndEditUseSameCells) {
    ASSERT_GE(OpenWindow(2, 2, 76, 20, kSingleBox, nullptr, 0x1A, 0x1E), 0);
    std::string note = Note({{0, "Checked by JS"}, {450, "end"}}) + '\0';
    ShowNoteText(note.data(), 7, 2);
    // Window column 3, row 7: screen column 4, row 8.
    EXPECT_EQ(RowText(8, 4, 13), "Checked by JS");
    // Position 450 starts the tenth line: window row 7 + 9 = 16, which is screen row 17.
    EXPECT_EQ(RowText(17, 4, 3), "end");
    EXPECT_EQ(CellAt(4, 8).attr, 0x1E);
    display.keys = {kKeyEsc};
    EditNoteText(note.data(), 7, 2);
    // The screen as recorded while the editor waited for Esc, so it shows the editor's own
    // drawing.
    EXPECT_EQ(RowTextIn(display.screens[0], 8, 4, 13), "Checked by JS");
    EXPECT_EQ(CellIn(display.screens[0], 4, 8).attr, 0x1E);  // yellow on blue
    EXPECT_EQ(pc_view().cursor_col, 3);
}

}  // namespace
