// Compiled forms: the text files that OPEN WINDOW ... WITH FORM reads.
//
// A form file is plain text (CR LF or LF line ends; '#' at the start of a line outside the
// screen section is a comment) in three sections:
//
//   [form]
//   rows = 21              size of the window the form opens (optional: the layout's
//   columns = 78           line count and widest line)
//   help = 101             help message the help key shows during CONSTRUCT (optional)
//
//   [screen]
//   Document Label:  [f5         ]
//   ...                    the layout, one line per window line from the form line on;
//                          a field is a tag between brackets, its width the characters
//                          between them; the brackets show as delimiters
//   [end]
//
//   [fields]
//   f5 = od_label CHAR(11)      tag = field name and column type: SMALLINT, INTEGER,
//   f6 = od_date DATE           DECIMAL(p,s), DATE, CHAR(n)
//
// Every tag of the layout needs a line in [fields] and the other way round; field names
// are unique. Anything else is a malformed form, reported with its line number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class form_kind { smallint, integer, decimal, date, character };

struct form_type {
    form_kind kind = form_kind::character;
    int length = 0;     // CHAR(n)
    int precision = 0;  // DECIMAL(p,s)
    int scale = 0;
};

struct form_field {
    std::string tag, name;
    form_type type;
    int line = 0;  // layout line, from 1
    int col = 0;   // first column of the field's value (after its bracket), from 1
    int width = 0;
};

struct form_file {
    std::string path;
    int rows = 0, cols = 0;
    int help = 0;                     // 0: no help message named
    std::vector<std::string> layout;  // the [screen] lines with tags blanked
    std::vector<form_field> fields;   // in layout order (line, then column)

    const form_field* find(std::string_view name) const;  // by field name, without regard to case
    int index_of(std::string_view name) const;            // -1 when absent
};

// Parses form text; 0, or scr_err_form_bad with the line and the reason in error.
int form_parse(std::string_view text, form_file& out, std::string& error);
// Reads the form of a DOS path through the DOS layer (forms are named without an
// extension; the name is also tried with ".FRM"): 0, scr_err_form_open, scr_err_form_bad.
// Loaded forms are kept for the run, so the same path is read once.
int form_load(const char* dos_path, const form_file** out, std::string& error);
void form_forget_all();  // drops the loaded forms (scr_reset)
