/*
 * Paints all labels and values, then edits one field at a time with EditField until a key ends the
 * form. Each edited value goes through ValidateField before the cursor may move on, and the values
 * change in the caller's buffers as the user goes along.
 */
#include "screen/form_input.h"

#include <cstring>

#include "dos/dos.h"
#include "screen/field_editor.h"
#include "screen/screen_state.h"
#include "screen/window.h"

namespace {

uint8_t LabelAttr(const FieldRecord& f) {
    // Background 1 and foreground 14 give 1 * 16 + 14 = 30.
    if (screen_state.screen_mode == 3) return uint8_t(f.label_bg * 16 + f.label_fg);
    return screen_state.normal_attr;
}

uint8_t ValueAttr(const FieldRecord& f) {
    if (screen_state.screen_mode == 3) return uint8_t(f.value_bg * 16 + f.value_fg);
    return screen_state.reverse_attr;
}

int16_t ValueCol(const FieldRecord& f) {
    // A label "Name" at column 5 fills columns 5 to 8, and the value starts at 5 + 4 + 1 = 10,
    // leaving one blank between.
    return int16_t(f.col + (f.label ? std::strlen(f.label) : 0) + 1);
}

void DrawValue(const FieldRecord& f) {
    BlankField(ValueCol(f), f.row, f.length, ValueAttr(f));
    uint8_t saved = screen_state.cur_attr;
    screen_state.cur_attr = ValueAttr(f);
    PrintAt(ValueCol(f), f.row, f.value ? f.value : "");
    screen_state.cur_attr = saved;
}

}  // namespace

int16_t ValidateField(char* /*value*/, int16_t /*length*/, int16_t /*index*/) { return 0; }

int16_t FormInput(FieldRecord* fields) {
    if (fields == nullptr) return 1;
    int n = 0;
    while (n <= kMaxFormFields && fields[n].col != 0) ++n;
    if (n > kMaxFormFields) return 1;
    if (n == 0) return kEditEnter;  // nothing to edit: the form is complete as it stands

    uint8_t saved_attr = screen_state.cur_attr;
    for (int i = 0; i < n; ++i) {
        const FieldRecord& f = fields[i];
        screen_state.cur_attr = LabelAttr(f);
        PrintAt(f.col, f.row, f.label ? f.label : "");
        DrawValue(f);
    }

    int i = 0;
    int16_t result = 0;
    for (;;) {
        FieldRecord& f = fields[i];
        uint8_t attr = ValueAttr(f);
        screen_state.cur_attr = attr;
        GotoXY(ValueCol(f), f.row);
        result = EditField(f.value, f.length, 0, attr);
        // Esc skips validation, so a refused value cannot hold the user in the form.
        if (result != kEditEsc) {
            uint8_t kept = screen_state.cur_attr;
            int16_t answer = ValidateField(f.value, f.length, int16_t(i));
            screen_state.cur_attr = kept;
            if (answer == 1) {
                dos_con_putc(7);
                // The index is unchanged, so the same field is edited again.
                continue;
            }
            if (answer == 2)
                DrawValue(f);
            else if (answer != 0)
                continue;
        }
        if (result == kEditUp) {
            --i;
        } else if (result == kEditDown || result == kEditEnter) {
            ++i;
        } else {
            break;  // Esc, PgUp, PgDn (F10)
        }
        // Tested before the wrap below: with 3 fields, Enter on the last makes i 3 and ends the
        // form, while Down goes on to field 0 and Up from field 0 to field 2.
        if (result == kEditEnter && i > n - 1) break;
        if (i < 0) i = n - 1;
        if (i > n - 1) i = 0;
    }
    screen_state.cur_attr = saved_attr;
    return result;
}
