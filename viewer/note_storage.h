// The notes of documents in the database. A document that has notes has one note head
// (note_head, keyed by the disk label, the note file and the document's first page in its
// container) and one note_tail row per note under the head's note_seq.
//
// The head is read for the current document each time it is needed: note_seq_cur never
// carries the head of an earlier document into a later one.
#pragma once

#include <cstdint>

constexpr int kNoteColumnChars = 512;  // the note as the database exchanges it
constexpr int kUserFnameChars = 15;
constexpr int kFullnameChars = 25;

struct NoteStore {
    int32_t note_seq_cur = 0;  // the current document's note head; 0 when it has none
};
extern NoteStore note_store;

void ResetNoteStore();

// The statements shared by the notes menu and the printing of notes.
extern const char* const kNoteHeadSelect;    // inputs doc_label, note_file, doc_offset
extern const char* const kNoteAuthorSelect;  // input user_seq

// Reads the current document's head (doc_label, note_file, doc_offset) into note_seq_cur
// and sets notes_exist from it. 0 found; 100 none (note_seq_cur 0, notes_exist 0); a
// negative code when the read failed (note_seq_cur 0, notes_exist as it was), e.g. -284
// when the document has two heads.
int32_t ReadNoteHead();
// Tells the user that the current document's notes cannot be read (code rc of
// ReadNoteHead); the action that needed them ends.
void ReportUnreadableNotes(int32_t rc);

// The author's first and full name, blank-padded to their widths (15 and 25 characters);
// blanks when the user is no longer in users_def or the read fails.
void ReadNoteAuthor(int32_t user_id, char (&fname)[kUserFnameChars + 1],
                    char (&fullname)[kFullnameChars + 1]);

// Stores note (up to 512 characters) as a note of the current document by cur_user_seq,
// dated day, with a blank suppress mark. In one transaction the head is looked up and,
// when the document has none, created, so two programs adding the first note of one
// document at once end with one head holding both notes. Returns 0, or the failing code
// with nothing stored; note_seq_cur and notes_exist follow what was committed.
int32_t StoreNewNote(const char* note, int32_t day);

// The changes of the notes menu to the note the user was shown: the note of the engine's
// row id rowid, under the head note_seq_cur, by the author user_id, with the text shown (as
// fetched, before any edit). The row is changed only while all four still match; otherwise
// nothing is changed and the result is kNoteChangedElsewhere (another program changed or
// deleted the note meanwhile). 0 when changed, else the failing SQL code.
constexpr int32_t kNoteChangedElsewhere = 100;
int32_t UpdateNoteText(const char* note, const char* shown, int32_t rowid, int32_t user_id);
int32_t UpdateNoteSuppress(const char* mark, const char* shown, int32_t rowid, int32_t user_id);
int32_t DeleteNoteTail(const char* shown, int32_t rowid, int32_t user_id);
// Deletes the head note_seq_cur (the document's last note is gone); notes_exist 0 and
// note_seq_cur 0 whatever the result.
int32_t DeleteNoteHead();

// A change that looks before it writes runs between these two: BeginNoteChange starts a
// transaction (0, or the code when the database's write lock cannot be had), EndNoteChange
// commits it (ok) or rolls it back.
int32_t BeginNoteChange();
int32_t EndNoteChange(bool ok);
