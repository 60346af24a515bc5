// PrintNotes: the current document's notes that are not suppressed, newest first, on pages
// of about 60 lines, to the printer port or the print file of the print menu.
#include "viewer/print_notes.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "dos/dos.h"
#include "fgl/fgl_date.h"
#include "screen/message_box.h"
#include "screen/note_editor.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "viewer/note_storage.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int kPageBudget = 60;
constexpr int kTopOfPageLines = 6;
constexpr int16_t kKeyEsc = 27;

const char* const kPrintListText =
    " select note , note_date , user_id from note_tail where note_seq = ? and"
    " suppress <> \"X\" order by note_date";

void Alert(const char* line1) {
    MessageBox(line1, press_space_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
}

void TopOfPage(FILE* out, int& lines) {
    std::fputs("\n\n\n\n\n\n", out);
    lines = kTopOfPageLines;
}

// Writes the notes of "notecurs2", last first; stops after the current note on Esc.
void WriteNotes(FILE* out) {
    char note[kNoteColumnChars + 1];
    int32_t day = 0, user_id = 0;
    const sql_vars row = {sql_char(note, kNoteColumnChars), sql_date(&day), sql_integer(&user_id)};
    int lines = 0;
    for (int32_t rc = sql_fetch_scroll("notecurs2", SQL_FETCH_LAST, 0, row); rc == 0;
         rc = sql_fetch_scroll("notecurs2", SQL_FETCH_PREVIOUS, 0, row)) {
        if (lines == 0) TopOfPage(out, lines);
        char fname[kUserFnameChars + 1], fullname[kFullnameChars + 1];
        ReadNoteAuthor(user_id, fname, fullname);
        const std::string date = date_to_text(fgl_date{day}, "mm/dd/yy");
        if (CountNoteLines(note) + lines >= kPageBudget) {
            std::fputc('\f', out);
            TopOfPage(out, lines);
        }
        lines += PrintNoteText(out, note, date.c_str(), fname, fullname);
        if (KeyWaiting()) {
            int16_t key = ReadKey();
            if (key == 0) ReadKey();  // an extended key's scan code
            if (key == kKeyEsc) break;
        }
    }
}

}  // namespace

void PrintNotes() {
    ViewerPrint& p = viewer_print;
    if (p.overlay_mode == 0 && p.printer_ready == 0) {
        Alert("A printer needs to be selected first.");
        return;
    }
    // The head is looked up now: notes added or deleted since the document was opened count.
    int32_t rc = ReadNoteHead();
    if (rc < 0) {
        ReportUnreadableNotes(rc);
        return;
    }
    if (viewer_doc.notes_exist == 0) {
        Alert("There aren't any notes to print.");
        return;
    }
    FILE* out = dos_fopen(p.output_path.c_str(), p.append_output == 1 ? "a" : "w");
    if (!out) {
        SetMsgLine1("Error '%d' opening List device '%s', contact the System %s", errno,
                    p.output_path.c_str(), "Administrator.");
        Alert(service_state.msg_line1);
        return;
    }
    if (p.print_to_file == 0) {
        std::fwrite(p.printer_setup, 1, size_t(p.printer_setup_len), out);
        std::fputc('\r', out);
    }
    const ScreenState& s = screen_state;
    OpenWindow(int16_t((s.screen_cols - 38) / 2), int16_t((s.screen_rows - 11) / 2 + 7), 38, 2,
               kSingleBox, "", viewer_screen.attr_dialog_frame, viewer_screen.attr_window_text);
    PrintAt(5, 1, "Notes are being printed . . . ");

    sql_declare_cursor("notecurs2", kPrintListText, true);
    if (sql_open_cursor("notecurs2", {sql_in_integer(note_store.note_seq_cur)}) == 0)
        WriteNotes(out);
    sql_close_cursor("notecurs2");
    if (p.print_to_file == 0) std::fputs("\f\r", out);
    CloseWindow();
    // Output that did not all arrive is reported, never passed off as printed.
    bool failed = std::ferror(out) != 0;
    int write_errno = errno;
    if (std::fclose(out) != 0 && !failed) {
        failed = true;
        write_errno = errno;
    }
    if (failed) {
        SetMsgLine1("Error '%d' writing List device '%s', contact the System %s", write_errno,
                    p.output_path.c_str(), "Administrator.");
        Alert(service_state.msg_line1);
    }
}
