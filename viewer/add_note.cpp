// AddNote: a new note on the current document, typed in the notes window or given as text
// (the audit trail's note on every print or fax at audit level 3).
#include <cstring>
#include <string>

#include "fgl/fgl_date.h"
#include "front/qzglobal.h"
#include "pc/pc.h"
#include "screen/note_editor.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "viewer/notes_window.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int16_t kKeyEnter = 13, kKeyEsc = 27;

void Notice(int16_t col, int16_t row, const char* text) {
    uint8_t saved = screen_state.cur_attr;
    screen_state.cur_attr = NoticeAttr();
    PrintAt(col, row, text);
    screen_state.cur_attr = saved;
}

// A statement that another program's lock kept out, as the client reports a lock held
// past its busy timeout.
bool LockedOut(int32_t rc) { return rc < 0 && sql_comm_area.errd[1] == SQL_ISAM_LOCK_TIMEOUT; }

bool AllBlank(const char* text, size_t n) {
    for (size_t i = 0; i < n && text[i]; ++i)
        if (text[i] != ' ') return false;
    return true;
}

// The note typed in the window; false when the user gave it up or left it empty.
bool TypeNote(char* note, const char* fname, const char* fullname, const std::string& date,
              int16_t message_row) {
    ShowSuppressFlag(" ");
    screen_state.cur_attr = viewer_screen.attr_window_text;
    std::memset(note, ' ', kNoteChars);
    note[kNoteChars] = '\0';
    PrintAt(6, 4, fname);
    PrintAt(20, 4, fullname);
    PrintAt(41, 4, date.c_str());
    SetCursorMode(1);
    int16_t key;
    do {
        key = EditNoteText(note, 7, 2);
    } while (key != kKeyEnter && key != kKeyEsc);  // PgUp edits on
    SetCursorMode(0);
    // The lines stay as typed: leading blanks of the first line are part of its layout.
    if (key == kKeyEnter && !AllBlank(note, kNoteChars)) return true;
    Notice(3, message_row, "No Notes were added to document");
    for (int16_t r = 7; r < 7 + kNoteLines; ++r)
        PrintAt(3, r, "                                                  ");
    return false;
}

}  // namespace

void AddNote(const char* text) {
    const int16_t message_row = int16_t(screen_state.win_bottom - screen_state.win_top + 1);
    const fgl_date today = date_today();
    const std::string date = date_to_text(today, "mm/dd/yy");
    char fname[kUserFnameChars + 1], fullname[kFullnameChars + 1];
    ReadNoteAuthor(qz_app.cur_user_seq, fname, fullname);

    char note[kNoteColumnChars + 1] = {};
    if (text) {
        std::strncpy(note, text, kNoteColumnChars);
    } else if (!TypeNote(note, fname, fullname, date, message_row)) {
        return;
    }
    int32_t rc = StoreNewNote(note, today.day);
    if (LockedOut(rc)) {
        // Another program holds the database's write lock past the busy timeout: the note
        // is not given up, it is stored once the lock is free (each try waits the timeout).
        Notice(3, message_row, "Database locked by another program, waiting . . .");
        while (LockedOut(rc)) {
            pc_busy();  // the notice shows while the engine waits
            rc = StoreNewNote(note, today.day);
        }
        PrintAt(3, message_row, "                                                  ");
    }
    if (rc != 0) {
        Notice(3, message_row, "No Notes were added to document");
        return;
    }
    Notice(5, message_row, "Note was added to document");
    ReopenNoteList();
}
