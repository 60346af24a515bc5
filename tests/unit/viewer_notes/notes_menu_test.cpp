// The notes menu driven by keys: what the window shows at each key wait and what the
// database holds afterwards.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "fgl/fgl_date.h"
#include "notes_fixture.h"
#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "sql/sql.h"
#include "viewer/note_storage.h"
#include "viewer/notes_menu.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

const uint16_t kF10 = Ext(pc_scan_f10), kUp = Ext(pc_scan_up), kDown = Ext(pc_scan_down),
               kLeft = Ext(pc_scan_left), kRight = Ext(pc_scan_right);

const char* const kMenuLine = " Add  Update  Delete  Suppress  Next  Previous  Exit ";
const char* const kEndMessage = "No more records in that direction";

class NotesMenuTest : public NotesTest {
protected:
    // Runs the menu on keys; screens[k] is the screen when key k was asked for.
    void Run(const std::vector<uint16_t>& keys) {
        display.keys.assign(keys.begin(), keys.end());
        display.screens.clear();
        NotesMenu();
        EXPECT_TRUE(display.keys.empty()) << display.keys.size() << " keys left";
    }
    // n characters of row r of the notes window from column c, on screen k.
    std::string Win(size_t k, int r, int c = 1, int n = 54) {
        if (k >= display.screens.size()) return "<no screen " + std::to_string(k) + ">";
        return RowTextIn(display.screens[k], r + 2, c + 12, n);
    }
    // The entry in reverse on the menu line of screen k ("" when none).
    std::string Highlighted(size_t k) {
        std::string item;
        for (int c = 1; c <= 53; ++c) {
            Cell cell = CellIn(display.screens[k], c + 12, 3);
            if (cell.attr == screen_state.reverse_attr) item += char(cell.ch);
        }
        return item;
    }
    std::string Author(size_t k) { return Win(k, 4, 6, 43); }
    std::string Line(size_t k, int n) { return Win(k, 6 + n, 3, 50); }
};

std::string Pad(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }
std::string AuthorRow(const char* fname, const char* fullname, const std::string& date) {
    return Pad(fname, 14) + Pad(fullname, 21) + date;
}

TEST_F(NotesMenuTest, DocumentWithoutNotes) {
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    Run({Ascii('N'), Ascii('p'), Ascii('U'), Ascii('D'), Ascii('S'), Ascii('E')});
    ASSERT_EQ(display.screens.size(), 6u);
    EXPECT_EQ(Win(0, 1, 1, 53), kMenuLine);
    EXPECT_EQ(Win(0, 3), "     UserID        User Name            Note Date     ");
    EXPECT_EQ(Win(0, 7), " [" + std::string(50, ' ') + "] ");
    const char* highlight[] = {" Add ",    " Next ",   " Previous ",
                               " Update ", " Delete ", " Suppress "};
    const char* message[] = {kEndMessage, kEndMessage, kEndMessage, "", "", ""};
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Highlighted(k), highlight[k]);
        EXPECT_EQ(Win(k, 18, 1, 33), Pad(message[k], 33));
        EXPECT_EQ(Win(k, 17), std::string(54, ' '));  // no delete question
    }
    EXPECT_TRUE(HeadsOf("ARCH0001VOL", "JAN92", 4).empty());
    // The window is gone and the screen as before.
    EXPECT_EQ(RowText(3), std::string(80, ' '));
}

TEST_F(NotesMenuTest, ThreeNotesOpenOnTheNewest) {
    // The fixture's two notes (02/01/92 John Smith, 03/01/92 Mary Jones suppressed) and a
    // newer one.
    OpenDocument("ARCH0001VOL", "JAN92", 1);
    StoreNote("ARCH0001VOL", "JAN92", 1, 7, *date_from_mdy(4, 1, 1992), "The newest.");
    Run({Ascii('N'), Ascii('P'), Ascii('P'), Ascii('P'), Ascii('N'), kKeyEsc});
    ASSERT_EQ(display.screens.size(), 6u);
    EXPECT_EQ(Author(0), AuthorRow("JOHN", "John Smith", "04/01/92"));
    EXPECT_EQ(Line(0, 1), Pad("The newest.", 50));
    EXPECT_EQ(Win(0, 18, 1, 33), std::string(33, ' '));
    EXPECT_EQ(Win(1, 18, 1, 33), kEndMessage);  // N on the newest
    EXPECT_EQ(Author(1), AuthorRow("JOHN", "John Smith", "04/01/92"));
    EXPECT_EQ(Author(2), AuthorRow("MARY", "Mary Jones", "03/01/92"));
    EXPECT_EQ(Win(2, 6, 2, 30), "This note will not be printed ");
    EXPECT_EQ(CellIn(display.screens[2], 14, 8).attr, 0x0F);            // bright white
    EXPECT_EQ(Author(3), AuthorRow("JOHN", "John Smith", "02/01/92"));  // the oldest
    EXPECT_EQ(Line(3, 2), Pad("Prices agreed by phone.", 50));
    EXPECT_EQ(Win(3, 6, 2, 30), std::string(30, ' '));
    EXPECT_EQ(Win(4, 18, 1, 33), kEndMessage);  // a third P
    EXPECT_EQ(Author(4), AuthorRow("JOHN", "John Smith", "02/01/92"));
    EXPECT_EQ(Author(5), AuthorRow("MARY", "Mary Jones", "03/01/92"));
    EXPECT_EQ(Highlighted(5), " Next ");
}

TEST_F(NotesMenuTest, AnotherUsersNoteCannotBeChanged) {
    // The newest of JAN92's notes is Mary Jones's.
    OpenDocument("ARCH0001VOL", "JAN92", 1);
    Run({Ascii('U'), Ascii('D'), Ascii('S'), Ascii('u'), kKeyEnter, Ascii('E')});
    const char* highlight[] = {" Add ",      " Update ", " Delete ",
                               " Suppress ", " Update ", " Update "};
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Highlighted(k), highlight[k]);
        EXPECT_EQ(Author(k), AuthorRow("MARY", "Mary Jones", "03/01/92"));
        EXPECT_EQ(Win(k, 6, 2, 30), "This note will not be printed ");
        EXPECT_EQ(Win(k, 17), std::string(54, ' '));  // no question, no editor
    }
    std::vector<StoredNote> notes = NotesOf("ARCH0001VOL", "JAN92", 1);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].note, "Customer disputes line 3.");
    EXPECT_EQ(notes[1].suppress, "X");
}

TEST_F(NotesMenuTest, ArrowsMoveTheItemWithWrapAndRunNothing) {
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    Run({kUp, kLeft, kRight, kRight, kDown, Ext(pc_scan_home), Ascii('x'), kKeyEsc});
    const char* highlight[] = {" Add ", " Exit ",   " Previous ", " Exit ",
                               " Add ", " Update ", " Update ",   " Update "};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(Highlighted(k), highlight[k]) << k;
    EXPECT_EQ(Win(7, 18, 1, 33), std::string(33, ' '));  // and nothing ran
}

TEST_F(NotesMenuTest, AddKeepsTheLinesAsTypedAndEscStoresNothing) {
    // Enter right after the menu opens runs Add; the first line starts with blanks.
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    std::vector<uint16_t> keys = {kKeyEnter};
    for (char c : std::string("   ABC")) keys.push_back(Ascii(c));
    keys.push_back(kKeyEnter);
    for (char c : std::string("DEF")) keys.push_back(Ascii(c));
    keys.push_back(kF10);
    keys.push_back(Ascii('a'));  // a second note, given up with Esc
    keys.push_back(Ascii('Z'));
    keys.push_back(kKeyEsc);
    keys.push_back(Ascii('E'));
    Run(keys);
    const std::string today = date_to_text(fgl_date{Today()}, "mm/dd/yy");
    // In the editor: the hint, the user's names and today's date.
    EXPECT_EQ(Win(1, 17, 36, 16), "F10 to save note");
    EXPECT_EQ(Author(1), AuthorRow("JOHN", "John Smith", today));
    const size_t added = 12;  // the key after F10
    EXPECT_EQ(Win(added, 18, 1, 31), "    Note was added to document ");
    EXPECT_EQ(Win(added, 17, 36, 16), std::string(16, ' '));
    EXPECT_EQ(Line(added, 1), Pad("   ABC", 50));
    EXPECT_EQ(Line(added, 2), Pad("DEF", 50));
    const size_t given_up = added + 3;
    EXPECT_EQ(Win(given_up, 18, 1, 33), "  No Notes were added to document");
    EXPECT_EQ(Line(given_up, 1), std::string(50, ' '));

    EXPECT_EQ(HeadsOf("ARCH0001VOL", "JAN92", 4), std::vector<int32_t>{3});
    EXPECT_EQ(NotesOf("ARCH0001VOL", "JAN92", 4),
              (std::vector<StoredNote>{
                  {3, 7, Today(), NoteLines({"   ABC", "DEF"}).substr(0, 53), " "}}));
    EXPECT_EQ(viewer_doc.notes_exist, 1);
}

TEST_F(NotesMenuTest, AllBlankNoteIsNoNote) {
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    Run({Ascii('A'), Ascii(' '), Ascii(' '), kF10, Ascii('E')});
    EXPECT_EQ(Win(4, 18, 1, 33), "  No Notes were added to document");
    EXPECT_TRUE(HeadsOf("ARCH0001VOL", "JAN92", 4).empty());
    EXPECT_EQ(viewer_doc.notes_exist, 0);
}

TEST_F(NotesMenuTest, UpdateEndedWithEscStoresTheEdit) {
    OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
    Run({Ascii('U'), Ascii('H'), Ascii('a'), Ascii('l'), Ascii('f'), kKeyEsc, Ascii('E')});
    EXPECT_EQ(Line(6, 1), Pad("Half in full.", 50));
    EXPECT_EQ(NotesOf("ARCH0001VOL", "1\\MAR92", 1),
              (std::vector<StoredNote>{{2, 7, 33695, "Half in full.", " "}}));
}

TEST_F(NotesMenuTest, SuppressTwice) {
    OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
    Run({Ascii('S'), Ascii('s'), Ascii('E')});
    EXPECT_EQ(Win(1, 6, 2, 30), "This note will not be printed ");
    EXPECT_EQ(Win(2, 6, 2, 30), std::string(30, ' '));
    EXPECT_EQ(NotesOf("ARCH0001VOL", "1\\MAR92", 1)[0].suppress, " ");
    Run({Ascii('S'), Ascii('E')});
    EXPECT_EQ(NotesOf("ARCH0001VOL", "1\\MAR92", 1)[0].suppress, "X");
}

TEST_F(NotesMenuTest, DeletingTheOnlyNoteDeletesTheHead) {
    OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
    // D answered with n keeps it; D and y delete it; a later Add makes a new head.
    Run({Ascii('D'), Ascii('n'), kKeyEnter, Ascii('D'), Ascii('Y'), kKeyEnter, Ascii('N'),
         Ascii('A'), Ascii('N'), Ascii('e'), Ascii('w'), kF10, Ascii('E')});
    EXPECT_EQ(Win(1, 17, 1, 35), "   Delete this Note?: [   ]        ");
    EXPECT_EQ(Win(3, 17, 1, 35), std::string(35, ' '));
    EXPECT_EQ(Author(3), AuthorRow("JOHN", "John Smith", "04/02/92"));  // kept
    EXPECT_EQ(Author(6), std::string(43, ' '));                         // deleted: blank
    EXPECT_EQ(Line(6, 1), std::string(50, ' '));
    EXPECT_EQ(Win(7, 18, 1, 33), kEndMessage);  // N: the list is empty
    std::vector<int32_t> heads = HeadsOf("ARCH0001VOL", "1\\MAR92", 1);
    EXPECT_EQ(heads, std::vector<int32_t>{3});  // never the deleted head's number again
    EXPECT_EQ(NotesOf("ARCH0001VOL", "1\\MAR92", 1),
              (std::vector<StoredNote>{{3, 7, Today(), "New", " "}}));
    EXPECT_EQ(viewer_doc.notes_exist, 1);
}

TEST_F(NotesMenuTest, WideModeIsLeftForTheMenuAndTakenUpAgain) {
    setenv("QZ_VGA", "54,43,132", 1);  // read at power-on and by the screen set-up
    pc_reset(pc_config{});
    ResetScreenState();
    SetUpScreen();
    unsetenv("QZ_VGA");
    SwitchColumns();
    ASSERT_EQ(screen_state.screen_cols, 132);
    OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
    Run({kKeyEsc});
    ASSERT_EQ(display.screens.size(), 1u);
    EXPECT_EQ(display.screens[0].size(), size_t(80 * 25 * 2));
    EXPECT_EQ(Win(0, 1, 1, 53), kMenuLine);
    EXPECT_EQ(RowTextIn(display.screens[0], 25, 68, 13), "000000:000000");  // the page, repainted
    EXPECT_EQ(screen_state.screen_cols, 132);
    EXPECT_EQ(screen_state.screen_rows, 43);
}

// What another program does to the notes while the menu shows one: a second connection to
// the archive's database, changing rows between the menu and the user's key.
class StaleNoteTest : public NotesMenuTest {
protected:
    sqlite3* other = nullptr;
    void SetUp() override {
        NotesMenuTest::SetUp();
        ASSERT_EQ(sqlite3_open((dir + "/tarvello.db").c_str(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 5000);
    }
    void TearDown() override {
        sqlite3_close(other);
        display.before_key = nullptr;
        NotesMenuTest::TearDown();
    }
    void Exec(const std::string& sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
            << (err ? err : "");
        sqlite3_free(err);
    }
    // Opens John's MAR92 document, whose one note the menu shows; the note's row id.
    int64_t ShowJohnsMar92Note() {
        OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
        return ShownRow("ARCH0001VOL", "1\\MAR92");
    }
    int64_t ShownRow(const char* label, const char* note_file) {
        sqlite3_stmt* st = nullptr;
        std::string sql =
            "SELECT t.rowid FROM note_tail t JOIN note_head h ON t.note_seq = h.note_seq "
            "WHERE h.od_label = '" +
            std::string(label) + "' AND h.od_file = '" + note_file + "'";
        EXPECT_EQ(sqlite3_prepare_v2(other, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        int64_t rowid = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return rowid;
    }
};

// The three changes of a shown note, as the user keys them, and the screen at which the
// refusal of a stale one stands.
struct NoteChange {
    const char* what;
    std::vector<uint16_t> keys;
    size_t after;
};
const NoteChange kNoteChanges[] = {
    {"update", {Ascii('U'), Ascii('X'), Ext(pc_scan_f10), Ascii('E')}, 3},
    {"suppress", {Ascii('S'), Ascii('E')}, 1},
    {"delete", {Ascii('D'), Ascii('y'), kKeyEnter, Ascii('E')}, 3},
};

TEST_F(StaleNoteTest, ChangeOfANoteChangedElsewhereChangesNothing) {
    // John's only note on MAR92 is shown; before his key, another program deletes it and a
    // note of Mary's on JAN92 (another head, another author) takes its row id.
    for (const NoteChange& c : kNoteChanges) {
        SCOPED_TRACE(c.what);
        NextCase();
        const int64_t rowid = ShowJohnsMar92Note();
        ASSERT_GT(rowid, 0);
        display.before_key = [&](size_t k) {
            if (k != 0) return;
            Exec("DELETE FROM note_tail WHERE rowid = " + std::to_string(rowid));
            Exec(
                "INSERT INTO note_tail (rowid, note_seq, user_id, note_date, note, suppress) "
                "VALUES (" +
                std::to_string(rowid) + ", 1, 3, 33000, 'Not yours.', ' ')");
        };
        Run(c.keys);
        // The other note stands as it was written; John's document shows no note now.
        EXPECT_EQ(NotesOf("ARCH0001VOL", "JAN92", 1).back(),
                  (StoredNote{1, 3, 33000, "Not yours.", " "}));
        EXPECT_TRUE(NotesOf("ARCH0001VOL", "1\\MAR92", 1).empty());
        EXPECT_EQ(HeadsOf("ARCH0001VOL", "JAN92", 1), std::vector<int32_t>{1});
        EXPECT_EQ(Win(c.after, 18, 1, 40), Pad("  Note was changed or deleted elsewhere", 40));
        EXPECT_EQ(Line(c.after, 1), std::string(50, ' '));
        EXPECT_EQ(Author(c.after), std::string(43, ' '));
    }
}

TEST_F(StaleNoteTest, ShownNoteChangedByTheSameAuthorIsStillHis) {
    // A change made elsewhere to the same note (same row, head and author) does not stop
    // the user's own change: the note is still the one shown.
    OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
    const int64_t rowid = ShownRow("ARCH0001VOL", "1\\MAR92");
    display.before_key = [&](size_t k) {
        if (k == 0)
            Exec("UPDATE note_tail SET suppress = 'X' WHERE rowid = " + std::to_string(rowid));
    };
    Run({Ascii('S'), Ascii('E')});
    EXPECT_EQ(NotesOf("ARCH0001VOL", "1\\MAR92", 1)[0].suppress, "X");
    EXPECT_EQ(Win(1, 18, 1, 40), std::string(40, ' '));
}

TEST_F(StaleNoteTest, NewNoteOfTheSameAuthorInTheShownNotesRowIsNotChanged) {
    // John's MAR92 note is shown; in his second program he deletes it and writes a new one
    // on the same document, which the engine gives the same row id (same head, same author).
    // The note shown is gone: nothing of the new one is changed.
    for (const NoteChange& c : kNoteChanges) {
        SCOPED_TRACE(c.what);
        NextCase();
        const int64_t rowid = ShowJohnsMar92Note();
        ASSERT_GT(rowid, 0);
        const std::vector<StoredNote> before = NotesOf("ARCH0001VOL", "1\\MAR92", 1);
        ASSERT_EQ(before.size(), 1u);
        const StoredNote fresh{before[0].note_seq, before[0].user_id, 33001, "Written elsewhere.",
                               " "};
        display.before_key = [&](size_t k) {
            if (k != 0) return;
            Exec("DELETE FROM note_tail WHERE rowid = " + std::to_string(rowid));
            Exec("INSERT INTO note_tail (note_seq, user_id, note_date, note, suppress) VALUES (" +
                 std::to_string(fresh.note_seq) + ", " + std::to_string(fresh.user_id) +
                 ", 33001, 'Written elsewhere.', ' ')");
            ASSERT_EQ(ShownRow("ARCH0001VOL", "1\\MAR92"), rowid);
        };
        Run(c.keys);
        EXPECT_EQ(NotesOf("ARCH0001VOL", "1\\MAR92", 1), std::vector<StoredNote>{fresh});
        EXPECT_EQ(Win(c.after, 18, 1, 40), Pad("  Note was changed or deleted elsewhere", 40));
    }
}

TEST_F(StaleNoteTest, BlankedNoteCanStillBeChanged) {
    // A note edited to blanks is stored without a text; it is still the note shown.
    OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
    const int64_t rowid = ShownRow("ARCH0001VOL", "1\\MAR92");
    Exec("UPDATE note_tail SET note = NULL WHERE rowid = " + std::to_string(rowid));
    Run({Ascii('S'), Ascii('D'), Ascii('y'), kKeyEnter, Ascii('E')});
    EXPECT_TRUE(NotesOf("ARCH0001VOL", "1\\MAR92", 1).empty());
    EXPECT_EQ(Win(1, 18, 1, 40), std::string(40, ' '));
}

TEST_F(NotesMenuTest, DocumentWithoutAHeadListsNoNotes) {
    // Rows under note_seq 0, left by earlier runs, belong to no document.
    ASSERT_EQ(
        sql_execute_text(" insert into note_tail values ( 0 , 7 , 33000 , \"Orphan\" , \" \" )"), 0)
        << sql_comm_area.message;
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    viewer_doc.notes_exist = 1;  // as a stale count would leave it
    Run({Ascii('N'), Ascii('P'), Ascii('U'), Ascii('E')});
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Line(k, 1), std::string(50, ' '));
        EXPECT_EQ(Author(k), std::string(43, ' '));
    }
    EXPECT_EQ(Win(1, 18, 1, 33), kEndMessage);
    EXPECT_EQ(Win(2, 18, 1, 33), kEndMessage);
}

}  // namespace
