// The notes window of the viewer's notes menu: its drawing, and the note it shows as
// fetched from the menu's list "notecurs".
//
// Positions are inside the notes window (54 x 18, boxed), column first, from 1: the menu
// line on row 1, headings on row 3, the author and date on row 4, the suppress line on row
// 6, the note lines on rows 7 to 16 between brackets, the delete question and the editor's
// hint on row 17, messages on row 18.
#pragma once

#include <cstdint>

#include "viewer/note_storage.h"

// The note the menu shows, as fetched from "notecurs", and where it stands in the list.
struct NotesMenuState {
    bool open = false;  // the menu runs and "notecurs" exists
    int32_t rowid = 0;
    char note[kNoteColumnChars + 1] = {};
    int32_t note_date = 0;  // day number
    int32_t user_id = 0;
    char suppress[2] = {};  // "X": not printed
    char user_fname[kUserFnameChars + 1] = {};
    char fullname[kFullnameChars + 1] = {};
    int32_t note_offset = 0;  // 0 on the last note of the list, -1 on the one before, ...
};
extern NotesMenuState notes_menu;

void ResetNotesMenu();

constexpr int16_t kNotesWindowWidth = 54, kNotesWindowHeight = 18;
constexpr int16_t kFirstNoteRow = 7, kNoteCol = 2;  // the note editor's place in the window

// The list of the current document's notes, oldest first, over note_seq_cur.
extern const char* const kNoteListText;
// Fetches from "notecurs" into the shown note (sql_fetch_scroll's direction and value).
// A document without a note head has no notes: 100 then, whatever the rows say.
int32_t FetchNote(int direction, int32_t value = 0);
// The author's names of the fetched note, read, and the note shown.
void ShowFetchedNote();

// The menu's items in their order on the menu line (the arrows move through them).
struct NotesMenuItem {
    char letter;
    int16_t col;
    const char* text;
};
constexpr int kNotesMenuItemCount = 7;
extern const NotesMenuItem kNotesMenuItems[kNotesMenuItemCount];
// The position of the item of letter in kNotesMenuItems, or -1.
int NotesMenuItemIndex(char letter);

// One note in the window: the author's names and the date on row 4, the suppress line on
// row 6 and the ten note lines on rows 7 to 16. The first name "CLEAR" blanks them instead.
void ShowNote(const char* fname, const char* fullname, int32_t note_date, const char* note,
              const char* suppress);
// The menu line with item's entry (its letter: A U D S N P E) in reverse; any other
// character leaves none reversed.
void HighlightNotesMenu(char item);
// Row 6: "This note will not be printed" when mark begins with "X", else blanks.
void ShowSuppressFlag(const char* mark);
// The hint of the note editor at column 36 of row 17, in bright white.
void ShowNoteHint(const char* hint);

// Closes and opens "notecurs" again so that the list holds the latest changes; nothing
// outside the notes menu.
void ReopenNoteList();

// Bright white on the viewer's background colour: the attribute of the window's notices.
uint8_t NoticeAttr();
// text in NoticeAttr at (col, row) of the current window; cur_attr stays as it was.
void ShowNotice(int16_t col, int16_t row, const char* text);

// Runs change (a note statement or transaction; its SQL code) and, while another program's
// lock keeps it out past the busy timeout, again: a change of the notes is never given up
// to a lock. The last row of the current window says that the program waits. Returns the
// code of the last run.
int32_t StoreWaitingOutLocks(int32_t (*change)(void*), void* context);
template <class Change>
int32_t StoreWaitingOutLocks(Change change) {
    return StoreWaitingOutLocks([](void* c) { return (*static_cast<Change*>(c))(); }, &change);
}
