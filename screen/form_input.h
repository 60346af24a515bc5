// Forms of several edit fields, with labels, colours and field-to-field movement.
#pragma once

#include <cstdint>

constexpr int kMaxFormFields = 999;

struct FieldRecord {
    int16_t col = 0;  // label column; 0 ends the form
    int16_t row = 0;
    const char* label = "";  // the value starts one column after the label
    char* value = nullptr;   // edited in place; room for length + 1 bytes
    int16_t length = 0;
    uint16_t label_fg = 0, label_bg = 0;  // colours, used in video mode 3 only
    uint16_t value_fg = 0, value_bg = 0;
};

// The form's validation hook: 0 accept, 1 bell and edit again, 2 redraw and accept, other
// values edit again. Every field of this program is accepted.
int16_t ValidateField(char* value, int16_t length, int16_t index);
// Paints the form and edits it; returns 27, 13, 73 or 81, or 1 when no end record lies
// among the first 1000 records.
int16_t FormInput(FieldRecord* fields);
