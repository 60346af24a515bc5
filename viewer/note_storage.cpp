#include "viewer/note_storage.h"

#include <cstring>
#include <string>
#include <vector>

#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "sql/sql.h"
#include "viewer/viewer_state.h"

NoteStore note_store;

void ResetNoteStore() { note_store = NoteStore{}; }

const char* const kNoteHeadSelect =
    " select note_seq from note_head where note_head . od_label = ? and note_head"
    " . od_file = ? and note_head . od_doc_offset = ?";
const char* const kNoteAuthorSelect =
    " select user_fname , fullname from users_def where users_def . user_seq = ?";

namespace {

// The 0 in the first column asks the engine for the next serial number, which StoreNewNote takes
// from errd[1] after the insert.
const char* const kNewHead = " insert into note_head values ( 0 , ? , ? , ? )";
const char* const kNewNote =
    " insert into note_tail ( note_seq , user_id , note_date , note , suppress )"
    " values ( ? , ? , ? , ? , \" \" )";

// Fills a name field with blanks after its text, to its full width.
template <size_t N>
void PadWithBlanks(char (&field)[N]) {
    // With N = 16, "ANN" gets 12 blanks at positions 3 to 14 and the terminator at 15; an empty
    // field becomes 15 blanks.
    const size_t n = strnlen(field, N - 1);
    std::memset(field + n, ' ', N - 1 - n);
    field[N - 1] = '\0';
}

}  // namespace

int32_t ReadNoteHead() {
    int32_t seq = 0;
    int32_t rc =
        sql_select_into(kNoteHeadSelect,
                        {sql_in_char(qz_doc.doc_label, 11), sql_in_char(viewer_doc.note_file, 11),
                         sql_in_smallint(qz_doc.doc_offset)},
                        {sql_integer(&seq)});
    note_store.note_seq_cur = rc == 0 ? seq : 0;
    if (rc == 0) viewer_doc.notes_exist = 1;
    if (rc == SQL_NOTFOUND) viewer_doc.notes_exist = 0;
    return rc;
}

void ReportUnreadableNotes(int32_t rc) {
    SetMsgLine1("The notes of this document cannot be read (error %d).", int(rc));
    MessageBox(service_state.msg_line1, contact_admin_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
}

void ReadNoteAuthor(int32_t user_id, char (&fname)[kUserFnameChars + 1],
                    char (&fullname)[kFullnameChars + 1]) {
    if (sql_select_into(kNoteAuthorSelect, {sql_in_integer(user_id)},
                        {sql_char(fname, kUserFnameChars), sql_char(fullname, kFullnameChars)}) !=
        0) {
        fname[0] = fullname[0] = '\0';
    }
    // A NULL or missing name shows as blanks over the previous one.
    PadWithBlanks(fname);
    PadWithBlanks(fullname);
}

int32_t BeginNoteChange() { return sql_execute_text(" begin work"); }

int32_t EndNoteChange(bool ok) {
    int32_t rc = sql_execute_text(ok ? " commit work" : " rollback work");
    // The code of a rollback is dropped: with ok false the result is 0 whatever the statement
    // returned.
    return ok ? rc : 0;
}

int32_t StoreNewNote(const char* note, int32_t day) {
    int32_t rc = BeginNoteChange();
    if (rc != 0) return rc;
    // Looked up inside the transaction: another program's head committed a moment ago is
    // found here, and none can be committed between this look and the inserts.
    rc = ReadNoteHead();
    bool new_head = rc == SQL_NOTFOUND;
    if (new_head) {
        rc = sql_execute_text(
            kNewHead, {sql_in_char(qz_doc.doc_label, 11), sql_in_char(viewer_doc.note_file, 11),
                       sql_in_smallint(qz_doc.doc_offset)});
        if (rc == 0) note_store.note_seq_cur = sql_comm_area.errd[1];
    }
    if (rc == 0) {
        rc = sql_execute_text(
            kNewNote, {sql_in_integer(note_store.note_seq_cur), sql_in_integer(qz_app.cur_user_seq),
                       sql_in_integer(day), sql_in_char(note, kNoteColumnChars)});
    }
    if (rc == 0) {
        rc = EndNoteChange(true);
    } else {
        // The rollback must not hide why the note could not be stored.
        sql_comm_record failure = sql_comm_area;
        EndNoteChange(false);
        sql_comm_area = failure;
    }
    if (rc != 0) {
        // Nothing was committed: the document has the notes it had before.
        if (new_head) note_store.note_seq_cur = 0;
        return rc;
    }
    viewer_doc.notes_exist = 1;
    return 0;
}

namespace {

// A change of one note, guarded: it touches the row only while it is still the note the
// user was shown (the same row, under the same head, by the same author, with the text shown).
// Another program may have deleted that note meanwhile, and the engine may have given its row
// id to a new note of another document or author, or to a new note of the same author under
// the same head; only the text tells that one apart. 0 when the note was changed,
// kNoteChangedElsewhere when no row matched, else the failing code.
int32_t ChangeShownNote(const std::string& text, std::vector<host_variable> inputs, int32_t rowid,
                        int32_t user_id, const char* shown) {
    inputs.push_back(sql_in_integer(rowid));
    inputs.push_back(sql_in_integer(note_store.note_seq_cur));
    inputs.push_back(sql_in_integer(user_id));
    // An all-blank text is stored as NULL, which no comparison finds equal.
    const size_t n = strnlen(shown, kNoteColumnChars);
    const bool blank = std::strspn(shown, " ") >= n;
    if (!blank) inputs.push_back(sql_in_char(shown, kNoteColumnChars));
    int32_t rc = sql_execute_text(text + " where rowid = ? and note_seq = ? and user_id = ?" +
                                      (blank ? " and note is null" : " and note = ?"),
                                  inputs);
    if (rc != 0) return rc;
    return sql_comm_area.errd[2] == 0 ? kNoteChangedElsewhere : 0;
}

}  // namespace

int32_t UpdateNoteText(const char* note, const char* shown, int32_t rowid, int32_t user_id) {
    return ChangeShownNote(" update note_tail set note = ?", {sql_in_char(note, kNoteColumnChars)},
                           rowid, user_id, shown);
}

int32_t UpdateNoteSuppress(const char* mark, const char* shown, int32_t rowid, int32_t user_id) {
    return ChangeShownNote(" update note_tail set suppress = ?", {sql_in_char(mark, 1)}, rowid,
                           user_id, shown);
}

int32_t DeleteNoteTail(const char* shown, int32_t rowid, int32_t user_id) {
    return ChangeShownNote(" delete from note_tail", {}, rowid, user_id, shown);
}

int32_t DeleteNoteHead() {
    int32_t rc = sql_execute_text(" delete from note_head where note_seq = ?",
                                  {sql_in_integer(note_store.note_seq_cur)});
    // The reset has to follow the delete, which takes its key from note_seq_cur.
    viewer_doc.notes_exist = 0;
    note_store.note_seq_cur = 0;
    return rc;
}
