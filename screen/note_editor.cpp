/*
 * Lets a note, one block of 500 characters, be edited, shown, counted and printed as ten lines.
 * SplitNote copies it into NUL-terminated line buffers, FormInput edits these as ten unlabelled
 * fields, and JoinNote pads them and writes them back. The buffers live for one call, so the
 * caller's note is the lasting copy.
 */
#include "screen/note_editor.h"

#include <cstring>
#include <new>
#include <vector>

#include "screen/field_editor.h"
#include "screen/form_input.h"
#include "screen/screen_state.h"
#include "screen/window.h"

namespace {

constexpr int kLineBytes = kNoteLineChars + 1;

// The ten line buffers of one call; false when their memory cannot be had.
struct NoteLines {
    std::vector<char> storage;
    // These point into storage, so it must not be resized after Get, nor the struct copied.
    char* lines[kNoteLines] = {};
    bool Get() {
        try {
            storage.assign(size_t(kNoteLines) * kLineBytes, '\0');
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int k = 0; k < kNoteLines; ++k) lines[k] = storage.data() + k * kLineBytes;
        return true;
    }
};

bool IsBlank(const char* line) {
    for (; *line; ++line)
        if (*line != ' ') return false;
    return true;
}

}  // namespace

void SplitNote(const char* note, char* const* lines) {
    // The note ends at its first NUL: lines past it are empty, nothing beyond it is read.
    size_t len = strnlen(note, kNoteChars);
    for (int k = 0; k < kNoteLines; ++k) {
        size_t from = size_t(k) * kNoteLineChars;
        // A note of 120 characters gives lines of 50, 50 and 20, then seven empty ones.
        size_t take = from < len ? std::min<size_t>(kNoteLineChars, len - from) : 0;
        std::memcpy(lines[k], note + from, take);
        lines[k][take] = '\0';
    }
}

// Writes exactly 500 characters and no NUL after them; SplitNote stops at that length by itself.
void JoinNote(char* note, char* const* lines) {
    for (int k = 0; k < kNoteLines; ++k) {
        size_t len = strnlen(lines[k], kNoteLineChars);
        std::memset(lines[k] + len, ' ', kNoteLineChars - len);
        lines[k][kNoteLineChars] = '\0';
        std::memcpy(note + size_t(k) * kNoteLineChars, lines[k], kNoteLineChars);
    }
}

int16_t NoteForm(char* note, int16_t top_row, int16_t col, int16_t edit) {
    NoteLines buf;
    // Without memory the form answers as if Esc was pressed, and the note is untouched.
    if (!buf.Get()) return 27;
    SplitNote(note, buf.lines);
    int16_t result = 0;
    if (edit == 1) {
        // The extra record keeps its default col of 0, which ends the form for FormInput.
        FieldRecord form[kNoteLines + 1];
        for (int k = 0; k < kNoteLines; ++k) {
            FieldRecord& f = form[k];
            f.col = col;
            f.row = int16_t(top_row + k);
            f.label = "";
            f.value = buf.lines[k];
            f.length = kNoteLineChars;
            f.label_fg = f.value_fg = 14;
            f.label_bg = f.value_bg = 1;
        }
        result = FormInput(form);
        // Done whatever key ended the form, so edits are stored after Esc as well.
        JoinNote(note, buf.lines);
    } else {
        // Shown lines are padded like the stored note, so an earlier text is covered.
        JoinNote(note, buf.lines);
        for (int k = 0; k < kNoteLines; ++k) PrintAt(col, int16_t(top_row + k), buf.lines[k]);
    }
    if (result == kEditPgDn) result = kEditEnter;
    return result;
}

int16_t EditNoteText(char* note, int16_t top_row, int16_t col) {
    return NoteForm(note, top_row, col, 1);
}

void ShowNoteText(char* note, int16_t top_row, int16_t col) {
    // FormInput puts a value one column after its empty label, so a note edited with col 5 stands
    // at column 6. The note is padded in place even when just shown, so it must be writable for
    // all 500 characters.
    NoteForm(note, top_row, int16_t(col + 1), 0);
}

int16_t CountNoteLines(const char* note) {
    NoteLines buf;
    if (!buf.Get()) return 0;
    SplitNote(note, buf.lines);
    for (int k = kNoteLines; k >= 1; --k)
        if (!IsBlank(buf.lines[k - 1])) return int16_t(k);
    return 0;
}

int16_t PrintNoteText(FILE* out, const char* note, const char* text1, const char* text2,
                      const char* text3) {
    int16_t n = CountNoteLines(note);
    // A blank note prints nothing, not even the header.
    if (n == 0) return 0;
    NoteLines buf;
    if (!buf.Get()) return 0;
    SplitNote(note, buf.lines);
    std::fprintf(out, "\n     %s   %s %s:\n", text1 ? text1 : "", text2 ? text2 : "",
                 text3 ? text3 : "");
    for (int k = 0; k < n; ++k) std::fprintf(out, "                  %s\n", buf.lines[k]);
    return int16_t(n + 1);
}
