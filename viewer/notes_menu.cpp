#include "viewer/notes_menu.h"

#include <cctype>
#include <cstring>

#include "pc/pc.h"
#include "program/qzglobal.h"
#include "screen/field_editor.h"
#include "screen/note_editor.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "viewer/document_search.h"
#include "viewer/notes_window.h"
#include "viewer/page_display.h"
#include "viewer/print_dialogs.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int16_t kKeyEnter = 13, kKeyEsc = 27;
const char* const kHintBlanks = "                ";

// Next and Previous: one step through the list, or the notice at its end.
void StepNote(int direction, int32_t step) {
    if (FetchNote(direction) != 0) {
        ShowListEndMessage();
        return;
    }
    ShowFetchedNote();
    notes_menu.note_offset += step;
}

// Back to the note that was shown, in the list opened again after a change.
void ShowSameNoteAgain() {
    ReopenNoteList();
    FetchNote(SQL_FETCH_LAST);
    FetchNote(SQL_FETCH_RELATIVE, notes_menu.note_offset);
    ShowFetchedNote();
}

bool MayChangeShownNote() {
    return viewer_doc.notes_exist == 1 && notes_menu.user_id == qz_app.cur_user_seq;
}

// The shown note was changed or deleted by another program before the user's change came:
// nothing was changed. The list is read again from the document's head as it is now, the
// newest note shown, and the user told.
void ShowNotesChangedElsewhere() {
    ReadNoteHead();
    ReopenNoteList();
    notes_menu.note_offset = 0;
    if (FetchNote(SQL_FETCH_LAST) == 0)
        ShowFetchedNote();
    else
        ShowNote("CLEAR", "", 0, "", "");
    const int16_t row = int16_t(screen_state.win_bottom - screen_state.win_top + 1);
    ShowNotice(3, row, "Note was changed or deleted elsewhere");
}

void AddItem() {
    ShowNoteHint("F10 to save note");
    AddNote(nullptr);
    ShowNoteHint(kHintBlanks);
    FetchNote(SQL_FETCH_LAST);
    notes_menu.note_offset = 0;
}

void UpdateItem() {
    if (!MayChangeShownNote()) return;
    if (FetchNote(SQL_FETCH_CURRENT) != 0) return;
    // The text as shown, before the editor changes it in place: the guard of the change.
    char shown[sizeof notes_menu.note];
    std::memcpy(shown, notes_menu.note, sizeof shown);
    SetCursorMode(1);
    ShowNoteHint("F10 to save note");
    EditNoteText(notes_menu.note, kFirstNoteRow, kNoteCol);
    ShowNoteHint(kHintBlanks);
    // The edit is stored whichever key ended the editor.
    const int32_t rc = StoreWaitingOutLocks([&shown] {
        return UpdateNoteText(notes_menu.note, shown, notes_menu.rowid, notes_menu.user_id);
    });
    if (rc == kNoteChangedElsewhere)
        ShowNotesChangedElsewhere();
    else
        ShowSameNoteAgain();
    SetCursorMode(0);
}

void SuppressItem() {
    if (!MayChangeShownNote()) return;
    const char* mark = notes_menu.suppress[0] == 'X' ? " " : "X";
    ShowSuppressFlag(mark);
    const int32_t rc = StoreWaitingOutLocks([mark] {
        return UpdateNoteSuppress(mark, notes_menu.note, notes_menu.rowid, notes_menu.user_id);
    });
    if (rc == kNoteChangedElsewhere)
        ShowNotesChangedElsewhere();
    else
        ShowSameNoteAgain();
}

void DeleteItem() {
    if (!MayChangeShownNote()) return;
    SetCursorMode(0);
    PrintAt(1, 17, "   Delete this Note?: [   ]        ");
    GotoXY(25, 17);
    SetCursorMode(1);
    char answer[2] = " ";
    EditField(answer, 1, 0, screen_state.cur_attr);
    BlankField(1, 17, 35, screen_state.cur_attr);
    if (answer[0] != 'y' && answer[0] != 'Y') return;
    SetCursorMode(0);
    // The delete, the look at what is left and the removal of an emptied head are one step
    // for other programs: a note added meanwhile is either seen here, and keeps the head,
    // or finds no head and makes its own.
    bool change = StoreWaitingOutLocks([] { return BeginNoteChange(); }) == 0;
    if (DeleteNoteTail(notes_menu.note, notes_menu.rowid, notes_menu.user_id) ==
        kNoteChangedElsewhere) {
        if (change) EndNoteChange(false);
        ShowNotesChangedElsewhere();
        SetCursorMode(0);
        return;
    }
    ShowNote("CLEAR", "", 0, "", "");
    ReopenNoteList();
    int32_t rc = FetchNote(SQL_FETCH_NEXT);
    if (rc == SQL_NOTFOUND) DeleteNoteHead();
    if (change) EndNoteChange(true);
    if (rc == 0) {
        FetchNote(SQL_FETCH_LAST);
        notes_menu.note_offset = 0;
        ShowFetchedNote();
    }
    SetCursorMode(0);
}

// The notes window needs the normal text mode; true when the wide mode was left for it.
bool LeaveWideMode() {
    if (screen_state.screen_rows <= 25 && screen_state.screen_cols <= 80) return false;
    SwitchColumns();
    // The page first: it paints the bottom row too, where the status line belongs.
    ShowPage(viewer_display.view_col, viewer_display.view_row);
    ShowStatusLine();
    return true;
}

void DrawNotesFrame() {
    PrintAt(6, 3, "UserID");
    PrintAt(20, 3, "User Name");
    PrintAt(41, 3, "Note Date");
    for (int16_t r = kFirstNoteRow; r < kFirstNoteRow + kNoteLines; ++r) {
        PrintAt(2, r, "[");
        PrintAt(53, r, "]");
    }
}

// The document's head; when it cannot be read the user is told and the menu does not run.
bool ReadHeadForMenu() {
    int32_t rc = ReadNoteHead();
    if (rc == 0 || rc == SQL_NOTFOUND) return true;
    ReportUnreadableNotes(rc);
    return false;
}

// Reads keys and runs the items until Exit or Esc.
void RunMenu() {
    int current = 0;  // Add
    for (;;) {
        HighlightNotesMenu(kNotesMenuItems[current].letter);
        const int previous = current;
        int16_t key = ReadKey();
        ClearBottomRow();
        if (key == 0) {
            int16_t scan = ReadKey();
            if (scan == pc_scan_up || scan == pc_scan_left)
                current = (previous + kNotesMenuItemCount - 1) % kNotesMenuItemCount;
            if (scan == pc_scan_down || scan == pc_scan_right)
                current = (previous + 1) % kNotesMenuItemCount;
            continue;
        }
        if (key == kKeyEsc) {
            HighlightNotesMenu(' ');
            return;
        }
        char letter = key == kKeyEnter ? kNotesMenuItems[previous].letter
                                       : char(std::toupper(static_cast<unsigned char>(key)));
        int pressed = NotesMenuItemIndex(letter);
        if (pressed < 0) continue;
        current = pressed;
        switch (letter) {
        case 'A': AddItem(); break;
        case 'U': UpdateItem(); break;
        case 'D': DeleteItem(); break;
        case 'S': SuppressItem(); break;
        case 'N': StepNote(SQL_FETCH_NEXT, 1); break;
        case 'P': StepNote(SQL_FETCH_PREVIOUS, -1); break;
        default: HighlightNotesMenu('E'); return;
        }
    }
}

}  // namespace

void NotesMenu() {
    ResetNotesMenu();
    bool was_wide = LeaveWideMode();
    OpenWindow(int16_t((screen_state.screen_cols - kNotesWindowWidth) / 2),
               int16_t((screen_state.screen_rows - kNotesWindowHeight) / 2), kNotesWindowWidth,
               kNotesWindowHeight, kSingleBox, " Notes Menu ", viewer_screen.attr_window_frame,
               viewer_screen.attr_window_text);
    SetCursorMode(0);
    DrawNotesFrame();
    if (ReadHeadForMenu()) {
        sql_declare_cursor("notecurs", kNoteListText, true);
        notes_menu.open = true;
        ReopenNoteList();
        if (viewer_doc.notes_exist == 1) ClearBottomRow();
        if (viewer_doc.notes_exist == 1 && FetchNote(SQL_FETCH_LAST) == 0) {
            ShowFetchedNote();
        } else {
            ShowListEndMessage();
        }
        RunMenu();
        sql_close_cursor("notecurs");
        notes_menu.open = false;
    }
    CloseWindow();
    if (was_wide) SwitchColumns();
    screen_state.cur_attr = screen_state.normal_attr;
    SetCursorMode(0);
}
