// The printing of notes, compared byte for byte with what reaches the printer or the file.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fgl/fgl_date.h"
#include "notes_fixture.h"
#include "sql/sql.h"
#include "viewer/print_notes.h"
#include "viewer/viewer_state.h"

namespace {

// What one note prints: the header of date and names (CHAR(15) and CHAR(25), blank-padded)
// and its lines up to the last one in use, each after 18 blanks. Text streams end lines
// with CR LF.
std::string Printed(const char* date, const char* fname, const char* fullname,
                    const std::vector<std::string>& lines) {
    // Each name is padded to its column width: "JOHN" gets 11 blanks to fill 15, then one blank
    // separates it from the full name. The subtraction is unsigned, so fname must not exceed 15
    // characters nor fullname 25.
    std::string names = std::string(fname) + std::string(15 - std::strlen(fname), ' ') + " " +
                        fullname + std::string(25 - std::strlen(fullname), ' ');
    std::string out = "\r\n     " + std::string(date) + "   " + names + ":\r\n";
    // An empty element still prints, as a row of 68 blanks (18 of margin and 50 of text). No
    // element may be longer than 50 characters.
    for (const std::string& l : lines)
        out += std::string(18, ' ') + l + std::string(50 - l.size(), ' ') + "\r\n";
    return out;
}
// Top margin of six line ends, expected once per page and only when a note is printed on it.
const std::string kTop = "\r\n\r\n\r\n\r\n\r\n\r\n";

// The date is dereferenced unchecked, so m and d must form a real day of 1992.
int32_t Day(int m, int d) { return *date_from_mdy(m, d, 1992); }

class PrintNotesTest : public NotesTest {
protected:
    void SetUp() override {
        NotesTest::SetUp();
        ViewerPrint& p = viewer_print;
        p.printer_ready = 1;
        p.overlay_mode = 1;
        // The literal is split because a hex escape takes every hex digit that follows: written as
        // one, the E would become part of the escape. The length set below counts these two bytes
        // without the closing NUL.
        std::snprintf(p.printer_setup, sizeof p.printer_setup,
                      "\x1b"
                      "E");
        p.printer_setup_len = 2;
    }
    // With append 0 the file is written anew; with 1 each run adds to its end. Output for
    // C:\NOTES.TXT is found as c/NOTES.TXT under the test directory.
    void ToFile(int16_t append) {
        viewer_print.output_path = "C:\\NOTES.TXT";
        viewer_print.print_to_file = 1;
        viewer_print.append_output = append;
    }
    void ToPrinter() {
        viewer_print.output_path = "LPT1";
        viewer_print.print_to_file = 0;
        viewer_print.append_output = 0;
    }
};

TEST_F(PrintNotesTest, NewestFirstWithoutSuppressedNotes) {
    // The fixture's JAN92 page 1: John Smith's note and Mary Jones's suppressed one.
    OpenDocument("ARCH0001VOL", "JAN92", 1);
    StoreNote("ARCH0001VOL", "JAN92", 1, 8, Day(3, 5), NoteLines({"", "", "Second line only."}));
    // With no user row both names print as blanks, but the note itself is not skipped.
    StoreNote("ARCH0001VOL", "JAN92", 1, 99, Day(3, 9), "Author gone.");        // no users_def row
    // A note of blanks has no line in use, so even its header is left out: 03/07/92 is missing
    // from the expected text.
    StoreNote("ARCH0001VOL", "JAN92", 1, 7, Day(3, 7), std::string(500, ' '));  // empty
    ToPrinter();
    display.keys.push_back(Ascii('x'));  // read and dropped after the first note
    PrintNotes();
    EXPECT_EQ(HostFile("lpt1.out"),
              "\x1b"
              "E\r" +
                  kTop + Printed("03/09/92", "", "", {"Author gone."}) +
                  Printed("03/05/92", "MARY", "Mary Jones", {"", "", "Second line only."}) +
                  Printed("02/01/92", "JOHN", "John Smith",
                          {"Checked against the order book.", "Prices agreed by phone."}) +
                  "\f\r");
    // The progress window, while the notes went out.
    ASSERT_EQ(display.screens.size(), 1u);
    // A screen is recorded when a key is asked for, so the waiting 'x' also provides this picture.
    EXPECT_EQ(RowTextIn(display.screens[0], 14, 21, 38), "    Notes are being printed . . .     ");
    EXPECT_TRUE(display.keys.empty());
}

TEST_F(PrintNotesTest, PageBreakBeforeTheNoteThatWouldReachSixtyLines) {
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    std::vector<std::string> ten;
    for (int k = 1; k <= 10; ++k) ten.push_back("line " + std::to_string(k));
    for (int n = 1; n <= 6; ++n) StoreNote("ARCH0001VOL", "JAN92", 4, 7, Day(5, n), NoteLines(ten));
    // Offset 4 has no notes at the first opening, so the document is opened again once they are
    // stored.
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    ToFile(0);
    PrintNotes();
    std::string expected = kTop;
    // Notes run from 05/06 down to 05/01. The break falls at n == 2, after four notes. Unlike the
    // printer, a file gets no setup string and no closing form feed.
    for (int n = 6; n >= 1; --n) {
        if (n == 2) expected += "\f" + kTop;  // 6 + 4 x 11 = 50, and 50 + 10 reaches 60
        expected +=
            Printed(("05/0" + std::to_string(n) + "/92").c_str(), "JOHN", "John Smith", ten);
    }
    EXPECT_EQ(HostFile("c/NOTES.TXT"), expected);
}

TEST_F(PrintNotesTest, AllSuppressed) {
    OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
    sql_execute_text(" update note_tail set suppress = \"X\"");
    ToPrinter();
    PrintNotes();
    // The setup string and the closing form feed go out even when no note does; only the top
    // margin is missing.
    EXPECT_EQ(HostFile("lpt1.out"),
              "\x1b"
              "E\r\f\r");
    // A print file written anew is emptied and gets nothing.
    { std::ofstream(dir + "/c/NOTES.TXT") << "earlier output"; }
    ToFile(0);
    PrintNotes();
    EXPECT_EQ(HostFile("c/NOTES.TXT"), "");
}

TEST_F(PrintNotesTest, BatchAppendsEveryDocumentToOneFile) {
    StoreNote("ARCH2", "MAY92", 1, 7, Day(6, 1), "Third document.");
    ToFile(1);
    struct Doc {
        const char* file;
        int16_t offset;
    } docs[] = {{"JAN92", 1}, {"1\\MAR92", 1}};
    // Every run starts with its own top margin, and no form feed separates the documents.
    for (const Doc& d : docs) {
        OpenDocument("ARCH0001VOL", d.file, d.offset);
        PrintNotes();
    }
    OpenDocument("ARCH2", "MAY92", 1);
    PrintNotes();
    EXPECT_EQ(HostFile("c/NOTES.TXT"),
              kTop +
                  Printed("02/01/92", "JOHN", "John Smith",
                          {"Checked against the order book.", "Prices agreed by phone."}) +
                  kTop + Printed("04/02/92", "JOHN", "John Smith", {"Paid in full."}) + kTop +
                  Printed("06/01/92", "JOHN", "John Smith", {"Third document."}));
}

TEST_F(PrintNotesTest, EscStopsAfterTheCurrentNote) {
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    StoreNote("ARCH0001VOL", "JAN92", 4, 7, Day(5, 1), "Older.");
    StoreNote("ARCH0001VOL", "JAN92", 4, 7, Day(5, 2), "Newer.");
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    ToPrinter();
    // The key is read after a note has gone out, so "Newer." is complete and "Older." never
    // starts. The closing form feed is still sent.
    display.keys.push_back(kKeyEsc);
    PrintNotes();
    EXPECT_EQ(HostFile("lpt1.out"),
              "\x1b"
              "E\r" +
                  kTop + Printed("05/02/92", "JOHN", "John Smith", {"Newer."}) + "\f\r");
    EXPECT_TRUE(display.keys.empty());
}

TEST_F(PrintNotesTest, RefusalsWriteNothing) {
    struct {
        const char* what;
        int16_t overlay;
        int16_t ready;
        const char* file;
        const char* path;
        const char* message;
    } cases[] = {
        {"no printer without overlay", 0, 0, "JAN92", "C:\\NOTES.TXT",
         "A printer needs to be selected first."},
        {"no notes", 1, 1, "FEB92", "C:\\NOTES.TXT", "There aren't any notes to print."},
        {"a destination that cannot be opened", 1, 1, "JAN92", "C:\\X\\N",
         "Error '2' opening List device 'C:\\X\\N', contact the System Administrator."},
        {"no destination at all", 1, 1, "JAN92", "",
         "Error '2' opening List device '', contact the System Administrator."},
        {"two heads for one document", 1, 1, "MAR92", "C:\\NOTES.TXT",
         "The notes of this document cannot be read (error -284)."},
    };
    // Two heads for the same document make the read of its head fail, which the last case expects.
    for (int i = 0; i < 2; ++i)
        sql_execute_text(" insert into note_head values ( 0 , \"ARCH0001VOL\" , \"MAR92\" , 1 )");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDocument("ARCH0001VOL", c.file, 1);
        ToFile(0);
        viewer_print.overlay_mode = c.overlay;
        viewer_print.printer_ready = c.ready;
        // This must follow ToFile, which sets the path to C:\NOTES.TXT.
        viewer_print.output_path = c.path;
        display.screens.clear();
        display.keys.push_back(Ascii(' '));
        PrintNotes();
        ASSERT_EQ(display.screens.size(), 1u);  // the message box waited for its key
        // Rows are joined with line ends, so a message is found only if it stands on a single row.
        std::string screen;
        for (int r = 1; r <= 25; ++r) screen += RowTextIn(display.screens[0], r) + "\n";
        EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
        EXPECT_FALSE(std::filesystem::exists(dir + "/c/NOTES.TXT"));
    }
}

}  // namespace
