// CONSTRUCT: editing the query fields of the current window's form.
#include "fgl/construct.h"

#include <string>
#include <vector>

#include "fgl/help_file.h"
#include "fgl/options.h"
#include "fgl/scr_line_edit.h"
#include "fgl/scr_state.h"
#include "fgl/scr_statements.h"

namespace {

// A field's query text may be longer than the field (it scrolls); this bounds it well
// above anything a condition of where_clause's size can hold, so an over-long query is
// refused with its message rather than silently cut while typing.
constexpr size_t max_query_text = 255;

// Ties one query column to its form field for a single call. `column` points into the caller's
// vector, and `edit.text` is the live query; the window's `field_text` gets a copy only when the
// cursor leaves the field or the input ends.
struct query_field {
    const construct_column* column;
    int index;  // in the form
    scr_line_edit edit;
};

}  // namespace

int scr_construct(char* var, std::size_t width, const std::vector<construct_column>& columns) {
    scr_begin();
    win_record& w = *win_current_record();
    if (!w.form)
        return scr_fail(scr_err_no_field, "CONSTRUCT in window " + w.name + ", which has no form");
    std::vector<query_field> fields;
    for (const construct_column& c : columns) {
        int i = w.form->index_of(c.field ? c.field : "");
        // Columns are all resolved before any field is cleared, so a failure here leaves the
        // form's texts as they were.
        if (i < 0 || !c.column || !*c.column)
            return scr_fail(scr_err_no_field, std::string("the form ") + w.form->path +
                                                  " has no field " + (c.field ? c.field : ""));
        query_field q{&c, i, {}};
        q.edit.max_len = max_query_text;
        fields.push_back(q);
    }
    // The cursor arithmetic below takes remainders by `fields.size()`, which must not be zero.
    if (fields.empty()) return scr_fail(scr_err_no_field, "CONSTRUCT without columns");
    // The query starts on empty fields.
    for (query_field& q : fields) {
        w.field_text[size_t(q.index)].clear();
        win_show_field(w, q.index, w.attr);
    }
    // `prev` trails `cur` by one pass; a difference means the cursor moved, by a key or by a
    // rejected query, and the field it left needs redrawing.
    size_t cur = 0, prev = 0;
    for (;;) {
        if (prev != cur) {
            // A field the cursor has left shows its text from the start.
            query_field& left = fields[prev];
            left.edit.offset = 0;
            w.field_text[size_t(left.index)] = left.edit.text;
            win_show_field(w, left.index, w.attr);
        }
        prev = cur;
        query_field& q = fields[cur];
        const form_field& f = w.form->fields[size_t(q.index)];
        scr_edit_show(q.edit, w, w.form_line + f.line - 1, f.col, f.width, w.attr);
        int key = scr_read_key();
        if (key == scr_key_ctrl_c) {
            scr_interrupt();
            break;
        }
        if (key == opt.accept_key) {
            std::string where;
            bool bad = false;
            // Checking stops at the first field with bad input and moves the cursor there, keeping
            // what was typed in all fields.
            for (size_t i = 0; i < fields.size() && !bad; ++i) {
                const form_field& fi = w.form->fields[size_t(fields[i].index)];
                construct_condition c = construct_field_condition(fields[i].column->column, fi.type,
                                                                  fields[i].edit.text);
                if (!c.ok) {
                    scr_error_line(c.error);
                    cur = i;
                    bad = true;
                } else if (!c.text.empty()) {
                    // Each text comes with its own parentheses, so `5|7` in a and `>3` in b give
                    // `(a = 5 or a = 7) and (b > 3)`.
                    if (!where.empty()) where += " and ";
                    where += c.text;
                }
            }
            if (bad) continue;
            if (where.empty()) where = " 1=1";
            // `var` is written only after this check; a refused or interrupted query leaves it
            // unchanged.
            if (where.size() > width) {
                scr_error_line("The query is " + std::to_string(where.size()) +
                               " characters long; at most " + std::to_string(width) +
                               " fit. Enter fewer criteria.");
                continue;
            }
            fgl_char_assign(var, width, where);
            break;
        }
        if (key == opt.help_key) {
            if (w.form->help > 0) {
                builtin_showhelp(w.form->help);
            } else {
                scr_error_line("There is no help for this form.");
            }
            continue;
        }
        if (key == scr_key_tab || key == scr_key_enter || key == scr_key_down) {
            cur = (cur + 1) % fields.size();
        } else if (key == scr_key_shift_tab || key == scr_key_up) {
            // Adding the size before subtracting keeps the unsigned index from wrapping below
            // zero: with 3 fields, 0 goes to (0 + 3 - 1) % 3 = 2.
            cur = (cur + fields.size() - 1) % fields.size();
        } else {
            scr_edit_key(q.edit, key);
        }
    }
    // Runs after accept and Ctrl-C alike, since the field last edited has not been copied back
    // yet. Both also return `scr_ok()`, so the status does not reveal an interrupt.
    for (query_field& q : fields) {
        q.edit.offset = 0;
        w.field_text[size_t(q.index)] = q.edit.text;
        win_show_field(w, q.index, w.attr);
    }
    return scr_ok();
}
