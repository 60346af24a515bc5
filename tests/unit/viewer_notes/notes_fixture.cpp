/*
 * Gives each test its own archive folder and database, makes a document current as the viewer
 * would have it, and reads the stored notes back. The queries here go to the tables directly, so a
 * test can compare what the viewer's note code stored with what the database really holds. The
 * current document, the user and the database connection are global. SetUp therefore resets the
 * program state before it opens the database and names the user, and TearDown closes the database
 * before the folder is deleted.
 */
#include "notes_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive_builder.h"
#include "dos/dos.h"
#include "fgl/fgl_char.h"
#include "fgl/fgl_date.h"
#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "sql/sql.h"
#include "unit/test_temp_dir.h"
#include "viewer/note_storage.h"
#include "viewer/notes_window.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

// GoogleTest finds this overload by its name and uses it to show a note when a comparison fails.
void PrintTo(const StoredNote& n, std::ostream* os) {
    *os << "{seq " << n.note_seq << ", user " << n.user_id << ", day " << n.note_date << ", \""
        << n.note << "\", \"" << n.suppress << "\"}";
}

int32_t Today() { return date_today().day; }

std::string NoteLines(const std::vector<std::string>& lines) {
    std::string note;
    // Each line may have at most 50 characters, since the difference is unsigned and would wrap
    // for a longer one. Two lines "ab" and "c" give 100 characters, with the c at offset 50.
    for (const std::string& l : lines) note += l + std::string(50 - l.size(), ' ');
    return note;
}

void NotesTest::SetUp() {
    dir = MakeTestTempDir("qz_notes_test_");
    ASSERT_FALSE(dir.empty());
    fx_options opt;
    opt.dir = dir;
    opt.install_dir = QZ_INSTALL_DIR;
    std::string err;
    // The archive is built first because the drive table that dos_init reads below lies in its
    // folder.
    ASSERT_EQ(fx_build_archive(opt, err), 0) << err;

    pc_set_display(&display);
    pc_reset(pc_config{});
    ASSERT_EQ(dos_init((dir + "/qz-drives.conf").c_str()), 0) << dos_last_error();
    ResetScreenState();
    ResetServiceState();
    QzResetGlobals();
    ResetViewerState();
    ResetNoteStore();
    ResetNotesMenu();
    // DBPATH must name this test's folder before the database statement below, which gives the
    // database by name only.
    setenv("DBPATH", dir.c_str(), 1);
    setenv("DBDATE", "MDY2/", 1);
    unsetenv("DBCOLOR");
    date_reset();
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0) << sql_comm_area.message;
    fgl_char_assign(qz_app.cur_application, 12, "QZI01");
    qz_app.cur_app_seq = 1;
    // Set after QzResetGlobals, which would otherwise undo it. Notes added by the program carry
    // this user number.
    qz_app.cur_user_seq = 7;
    SetUpScreen();
}

void NotesTest::TearDown() {
    sql_close_database();
    ResetViewerState();
    ResetScreenState();
    pc_set_display(nullptr);
    dos_init(nullptr);
    std::filesystem::remove_all(dir);
}

void NotesTest::OpenDocument(const char* label, const char* note_file, int16_t offset) {
    fgl_char_assign(qz_doc.doc_label, 11, label);
    snprintf(viewer_doc.note_file, sizeof viewer_doc.note_file, "%s", note_file);
    qz_doc.doc_offset = offset;
    int32_t count = 0;
    ASSERT_EQ(
        sql_select_into(" select count ( * ) from note_head where od_label = ? and od_file = ?"
                        " and od_doc_offset = ?",
                        {sql_in_char(label), sql_in_char(note_file), sql_in_smallint(offset)},
                        {sql_integer(&count)}),
        0);
    // A flag and not the count: a document with two heads also gets 1. note_store is left alone,
    // so a head read for the document before is still there until the code under test replaces it.
    viewer_doc.notes_exist = count > 0 ? 1 : 0;
}

std::vector<int32_t> NotesTest::HeadsOf(const char* label, const char* note_file, int16_t offset) {
    std::vector<int32_t> heads;
    sql_declare_cursor("test_heads",
                       " select note_seq from note_head where od_label = ? and od_file = ? and"
                       " od_doc_offset = ? order by note_seq",
                       false);
    EXPECT_EQ(sql_open_cursor("test_heads", {sql_in_char(label), sql_in_char(note_file),
                                             sql_in_smallint(offset)}),
              0);
    int32_t seq = 0;
    while (sql_fetch_next("test_heads", {sql_integer(&seq)}) == 0) heads.push_back(seq);
    // Closed so that the next call can declare and open the cursor under the same name.
    sql_close_cursor("test_heads");
    return heads;
}

std::vector<StoredNote> NotesTest::NotesOf(const char* label, const char* note_file,
                                           int16_t offset) {
    std::vector<StoredNote> notes;
    // The join covers every head of the key, so notes under a second head are returned too.
    // Ordering by rowid gives the row order that tests rely on when they index the result.
    sql_declare_cursor(
        "test_notes",
        " select t . note_seq , user_id , note_date , note , suppress from note_tail t ,"
        " note_head h where t . note_seq = h . note_seq and od_label = ? and od_file = ?"
        " and od_doc_offset = ? order by t . rowid",
        false);
    EXPECT_EQ(sql_open_cursor("test_notes", {sql_in_char(label), sql_in_char(note_file),
                                             sql_in_smallint(offset)}),
              0)
        << sql_comm_area.message;
    StoredNote n{};
    char note[kNoteColumnChars + 1], suppress[2];
    while (sql_fetch_next("test_notes", {sql_integer(&n.note_seq), sql_integer(&n.user_id),
                                         sql_date(&n.note_date), sql_char(note, kNoteColumnChars),
                                         sql_char(suppress, 1)}) == 0) {
        n.note = note;
        // Trailing blanks are dropped so that tests can compare with plain text; a note of blanks
        // only becomes empty, as npos + 1 is 0. suppress is not trimmed, so an unset one compares
        // as one blank.
        n.note.erase(n.note.find_last_not_of(' ') + 1);
        n.suppress = suppress;
        notes.push_back(n);
    }
    sql_close_cursor("test_notes");
    return notes;
}

int32_t NotesTest::StoreNote(const char* label, const char* note_file, int16_t offset, int32_t user,
                             int32_t day, const std::string& text, const char* suppress) {
    std::vector<int32_t> heads = HeadsOf(label, note_file, offset);
    // HeadsOf sorts by note_seq, so with several heads the note goes under the lowest.
    int32_t seq = heads.empty() ? 0 : heads.front();
    if (heads.empty()) {
        EXPECT_EQ(
            sql_execute_text(" insert into note_head values ( 0 , ? , ? , ? )",
                             {sql_in_char(label), sql_in_char(note_file), sql_in_smallint(offset)}),
            0);
        // Inserting 0 into the serial column makes the database choose the number, which it
        // reports in errd[1]. It must be fetched before the next insert overwrites it.
        seq = sql_comm_area.errd[1];
    }
    EXPECT_EQ(sql_execute_text(" insert into note_tail values ( ? , ? , ? , ? , ? )",
                               {sql_in_integer(seq), sql_in_integer(user), sql_in_integer(day),
                                sql_in_char(text.c_str()), sql_in_char(suppress)}),
              0)
        << sql_comm_area.message;
    return seq;
}

std::string NotesTest::HostFile(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream s;
    // When the file could not be opened nothing is inserted and the result stays empty. Binary
    // mode keeps the line ends as stored.
    s << in.rdbuf();
    return s.str();
}
