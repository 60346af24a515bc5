// AddNote: a new note on the current document, typed in the notes window or given as text
// (the audit trail's note on every print or fax at audit level 3).
#include <cstring>
#include <string>

#include "fgl/fgl_date.h"
#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "screen/note_editor.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/notes_window.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int16_t kKeyEnter = 13, kKeyEsc = 27;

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
        key = EditNoteText(note, kFirstNoteRow, kNoteCol);
    } while (key != kKeyEnter && key != kKeyEsc);  // PgUp edits on
    SetCursorMode(0);
    // The lines stay as typed: leading blanks of the first line are part of its layout.
    if (key == kKeyEnter && !AllBlank(note, kNoteChars)) return true;
    ShowNotice(3, message_row, "No Notes were added to document");
    for (int16_t r = kFirstNoteRow; r < kFirstNoteRow + kNoteLines; ++r)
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
    if (StoreWaitingOutLocks([&] { return StoreNewNote(note, today.day); }) != 0) {
        ShowNotice(3, message_row, "No Notes were added to document");
        return;
    }
    ShowNotice(5, message_row, "Note was added to document");
    ReopenNoteList();
}

void InstallViewerServices() { SetAuditNoteWriter(AddNote); }
