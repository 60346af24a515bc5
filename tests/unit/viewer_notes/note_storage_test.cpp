// Note storage: the head of the current document, notes added as text (the audit trail's
// notes), a first note that cannot be stored, and two programs adding the first note of one
// document at once.
#include <sys/wait.h>
#include <unistd.h>

#include "fgl/fgl_char.h"
#include "fgl/fgl_date.h"
#include "notes_fixture.h"
#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "sql/sql.h"
#include "unit/child_processes.h"
#include "viewer/note_storage.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace {

using NoteStorage = NotesTest;

TEST_F(NoteStorage, HeadIsReadForEachDocumentAndNeverKept) {
    // The fixture's heads: 1 for JAN92 page 1, 2 for 1\MAR92 page 1; JAN92 page 4 has none.
    // Each read follows the one before, so a stale head would show.
    StoreNote("ARCH2", "MAY92", 1, 7, 33700, "first");
    StoreNote("ARCH2", "MAY92", 1, 7, 33701, "second");
    sql_execute_text(
        " insert into note_head values ( 0 , \"ARCH2\" , \"MAY92\" , 1 )");  // a second head
    struct {
        const char* label;
        const char* file;
        int16_t offset;
        int32_t rc;
        int32_t seq;
        int16_t exist;
    } cases[] = {
        {"ARCH0001VOL", "JAN92", 1, 0, 1, 1},
        {"ARCH0001VOL", "JAN92", 4, SQL_NOTFOUND, 0, 0},
        {"ARCH0001VOL", "1\\MAR92", 1, 0, 2, 1},
        {"ARCH2", "MAY92", 1, SQL_ERR_MANY_ROWS, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.offset));
        OpenDocument(c.label, c.file, c.offset);
        EXPECT_EQ(ReadNoteHead(), c.rc);
        EXPECT_EQ(note_store.note_seq_cur, c.seq);
        EXPECT_EQ(viewer_doc.notes_exist, c.exist);
    }
}

TEST_F(NoteStorage, AuditNoteLandsOnThePrintedDocument) {
    // Document A's notes were read; then B, which has notes, is printed at audit level 3.
    InstallViewerServices();  // as the program does at start
    OpenDocument("ARCH0001VOL", "JAN92", 1);
    ASSERT_EQ(ReadNoteHead(), 0);
    OpenDocument("ARCH0001VOL", "1\\MAR92", 1);
    WriteAudit(3, audit_print, 7, "QZI01001", "PRINTED");
    std::vector<StoredNote> b = NotesOf("ARCH0001VOL", "1\\MAR92", 1);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].note_seq, 2);
    EXPECT_EQ(b[1].user_id, 7);
    EXPECT_EQ(b[1].note_date, Today());
    EXPECT_EQ(b[1].suppress, " ");
    EXPECT_EQ(b[1].note.rfind(
                  "Document Printed " + date_to_text(fgl_date{Today()}, "mm/dd/yy") + ", ", 0),
              0u)
        << b[1].note;
    EXPECT_EQ(NotesOf("ARCH0001VOL", "JAN92", 1).size(), 2u);

    // A document without notes, after one with notes: a head of its own, numbered after
    // the fixture's two.
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    viewer_doc.notes_exist = 1;  // even when the flag says otherwise
    WriteAudit(3, audit_fax, 7, "QZI01001", "FAXED");
    EXPECT_EQ(HeadsOf("ARCH0001VOL", "JAN92", 4), std::vector<int32_t>{3});
    std::vector<StoredNote> c = NotesOf("ARCH0001VOL", "JAN92", 4);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].note.rfind("Document Faxed ", 0), 0u) << c[0].note;
    EXPECT_EQ(viewer_doc.notes_exist, 1);
    EXPECT_EQ(note_store.note_seq_cur, 3);
}

TEST_F(NoteStorage, FirstNoteThatCannotBeStoredLeavesNoHead) {
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    qz_app.cur_user_seq = fgl_null_integer;  // the note's user_id may not be NULL
    AddNote("Document Printed 01/02/93, 10:15am");
    EXPECT_TRUE(HeadsOf("ARCH0001VOL", "JAN92", 4).empty());
    EXPECT_EQ(viewer_doc.notes_exist, 0);
    EXPECT_EQ(note_store.note_seq_cur, 0);
    EXPECT_EQ(RowText(25, 3, 31), "No Notes were added to document");

    qz_app.cur_user_seq = 7;
    AddNote("Document Printed 01/02/93, 10:15am");
    EXPECT_EQ(RowText(25, 5, 26), "Note was added to document");
    EXPECT_EQ(
        NotesOf("ARCH0001VOL", "JAN92", 4),
        (std::vector<StoredNote>{{3, 7, Today(), "Document Printed 01/02/93, 10:15am", " "}}));
}

TEST_F(NoteStorage, NoteWaitsForAnotherProgramsLock) {
    // Another program holds the write lock for a second, longer than this program waits for
    // a lock; the note is stored once the lock is free.
    sql_set_busy_timeout(100);
    sql_close_database();  // no connection is carried into the other program
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int ok =
            sql_execute_text(" database tarvello") == 0 && sql_execute_text(" begin work") == 0;
        if (write(locked[1], "x", 1) != 1) ok = 0;
        usleep(1000 * 1000);
        sql_execute_text(" commit work");
        _exit(ok ? 0 : 1);
    }
    char c;
    ASSERT_EQ(read(locked[0], &c, 1), 1);
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0);
    OpenDocument("ARCH0001VOL", "JAN92", 4);
    AddNote("Document Printed 01/02/93, 10:15am");
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    sql_set_busy_timeout(5000);
    EXPECT_EQ(RowText(25, 3, 50), "  Note was added to document" + std::string(22, ' '));
    EXPECT_EQ(NotesOf("ARCH0001VOL", "JAN92", 4).size(), 1u);
}

// Two programs each add the first note of the same documents, starting together; each run
// of one document is a fresh race.
constexpr int kRaceDocuments = 25;

int AddFirstNotes(int user, int start_fd) {
    char go;
    if (read(start_fd, &go, 1) != 1) return 10;
    if (sql_execute_text(" database tarvello") != 0) return 11;
    qz_app.cur_user_seq = user;
    for (int16_t d = 1; d <= kRaceDocuments; ++d) {
        fgl_char_assign(qz_doc.doc_label, 11, "ARCH2");
        std::snprintf(viewer_doc.note_file, sizeof viewer_doc.note_file, "RACE");
        qz_doc.doc_offset = d;
        viewer_doc.notes_exist = 0;  // both opened the document before either added a note
        AddNote(("note of user " + std::to_string(user)).c_str());
    }
    sql_close_database();
    return 0;
}

TEST_F(NoteStorage, TwoProgramsAddingTheFirstNoteMakeOneHead) {
    sql_close_database();
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    RunInProcesses(
        {7, 8}, [&](int user) { return AddFirstNotes(user, start[0]); },
        [&] { ASSERT_EQ(write(start[1], "gg", 2), 2); });
    close(start[0]);
    close(start[1]);
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0);
    for (int16_t d = 1; d <= kRaceDocuments; ++d) {
        SCOPED_TRACE(d);
        std::vector<int32_t> heads = HeadsOf("ARCH2", "RACE", d);
        ASSERT_EQ(heads.size(), 1u);
        std::vector<StoredNote> notes = NotesOf("ARCH2", "RACE", d);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_NE(notes[0].user_id, notes[1].user_id);
    }
}

}  // namespace
