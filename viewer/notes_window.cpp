/*
 * Keeps the one note that the notes menu shows, in notes_menu, and draws it. FetchNote fills that
 * state from the cursor "notecurs", ShowFetchedNote adds the author's names and passes everything
 * to ShowNote. The cursor has to be declared and opened for the current note_seq_cur before a
 * fetch, and ReopenNoteList renews it after a change. The drawing routines work through
 * screen_state.cur_attr, so each one that changes it sets it again before it returns.
 */
#include "viewer/notes_window.h"

#include <cstring>
#include <string>

#include "fgl/fgl_date.h"
#include "pc/pc.h"
#include "screen/note_editor.h"
#include "screen/screen_state.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "viewer/viewer_state.h"

NotesMenuState notes_menu;

void ResetNotesMenu() { notes_menu = NotesMenuState{}; }

// The column order here is the order of the targets in FetchNote; change both together.
const char* const kNoteListText =
    " select rowid , note , note_date , user_id , suppress from note_tail where"
    " note_tail . note_seq = ? order by note_date";

// Each col is where the same text stands in the line that HighlightNotesMenu prints: " Update " at
// 6 covers columns 6 to 13 exactly.
const NotesMenuItem kNotesMenuItems[kNotesMenuItemCount] = {
    {'A', 1, " Add "},   {'U', 6, " Update "},    {'D', 14, " Delete "}, {'S', 22, " Suppress "},
    {'N', 32, " Next "}, {'P', 38, " Previous "}, {'E', 48, " Exit "},
};

int NotesMenuItemIndex(char letter) {
    for (int i = 0; i < kNotesMenuItemCount; ++i)
        if (kNotesMenuItems[i].letter == letter) return i;
    return -1;
}

int32_t FetchNote(int direction, int32_t value) {
    NotesMenuState& m = notes_menu;
    // No head, no notes: rows left under note_seq 0 by earlier runs belong to no document.
    if (note_store.note_seq_cur == 0) return SQL_NOTFOUND;
    return sql_fetch_scroll(
        "notecurs", direction, value,
        {sql_integer(&m.rowid), sql_char(m.note, kNoteColumnChars), sql_date(&m.note_date),
         sql_integer(&m.user_id), sql_char(m.suppress, 1)});
}

void ShowFetchedNote() {
    NotesMenuState& m = notes_menu;
    ReadNoteAuthor(m.user_id, m.user_fname, m.fullname);
    ShowNote(m.user_fname, m.fullname, m.note_date, m.note, m.suppress);
}

// The head is bound when the cursor opens, so a changed note_seq_cur reaches the list only through
// here. Callers fetch again afterwards to have a current row.
void ReopenNoteList() {
    if (!notes_menu.open) return;
    sql_close_cursor("notecurs");
    sql_open_cursor("notecurs", {sql_in_integer(note_store.note_seq_cur)});
}

// The background goes into the high four bits, the text colour 15 into the low four: background 1
// gives 0x1F.
uint8_t NoticeAttr() { return uint8_t((viewer_screen.bg_colour << 4) + 15); }

void ShowNotice(int16_t col, int16_t row, const char* text) {
    uint8_t saved = screen_state.cur_attr;
    screen_state.cur_attr = NoticeAttr();
    PrintAt(col, row, text);
    screen_state.cur_attr = saved;
}

// change may run many times with the same context, so a run that was locked out must leave nothing
// half done.
int32_t StoreWaitingOutLocks(int32_t (*change)(void*), void* context) {
    int32_t rc = change(context);
    if (!sql_locked_out(rc)) return rc;
    const int16_t row = int16_t(screen_state.win_bottom - screen_state.win_top + 1);
    ShowNotice(3, row, "Database locked by another program, waiting . . .");
    while (sql_locked_out(rc)) {
        pc_busy();  // the notice shows while the engine waits
        rc = change(context);
    }
    PrintAt(3, row, "                                                  ");
    return rc;
}

void ShowSuppressFlag(const char* mark) {
    uint8_t saved = screen_state.cur_attr;
    PrintAt(2, 6, "                              ");
    if (mark && mark[0] == 'X') {
        screen_state.cur_attr = NoticeAttr();
        PrintAt(2, 6, "This note will not be printed");
    }
    screen_state.cur_attr = saved;
}

// Ends in normal_attr, whatever the caller had set, unlike ShowNotice.
void ShowNoteHint(const char* hint) {
    screen_state.cur_attr = NoticeAttr();
    PrintAt(36, 17, hint);
    screen_state.cur_attr = screen_state.normal_attr;
}

void HighlightNotesMenu(char item) {
    // Printing the whole line in normal_attr first removes the previous highlight.
    screen_state.cur_attr = screen_state.normal_attr;
    PrintAt(1, 1, " Add  Update  Delete  Suppress  Next  Previous  Exit ");
    int i = NotesMenuItemIndex(item);
    if (i >= 0) {
        screen_state.cur_attr = screen_state.reverse_attr;
        PrintAt(kNotesMenuItems[i].col, 1, kNotesMenuItems[i].text);
    }
    screen_state.cur_attr = screen_state.normal_attr;
}

void ShowNote(const char* fname, const char* fullname, int32_t note_date, const char* note,
              const char* suppress) {
    static const char kBlank50[] = "                                                  ";
    // Author names arrive blank-padded from ReadNoteAuthor, so a user named CLEAR does not match
    // this exact comparison.
    if (std::strcmp(fname, "CLEAR") == 0) {
        for (int16_t r = kFirstNoteRow; r < kFirstNoteRow + kNoteLines; ++r)
            PrintAt(3, r, kBlank50);
        PrintAt(6, 4, "                                             ");
        ShowSuppressFlag(" ");
        return;
    }
    PrintAt(6, 4, fname);
    PrintAt(20, 4, fullname);
    PrintAt(41, 4, date_to_text(fgl_date{note_date}, "mm/dd/yy").c_str());
    ShowSuppressFlag(suppress);
    // The editor's routines want a note of at least 500 characters they may pad.
    char lines[kNoteColumnChars + 1];
    std::memset(lines, ' ', kNoteColumnChars);
    lines[kNoteColumnChars] = '\0';
    // Copies without the terminator, so the blanks run on behind the text: a note of 12 characters
    // is followed by 500 blanks.
    std::memcpy(lines, note, strnlen(note, kNoteColumnChars));
    ShowNoteText(lines, kFirstNoteRow, kNoteCol);
}
