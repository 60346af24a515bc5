// CONSTRUCT: query-by-example input on the current window's form, turned into the text
// of a WHERE condition.
//
//   int s = scr_construct(where_clause, {{"qzi01.field01", "field01"},
//                                        {"qzi01.od_date", "od_date"}});
//   if (int_flag) ...   // Ctrl-C
//
// Each field is edited in turn (Left/Right/Home/End inside a field; Tab, Enter, Down to
// the next field, Shift-Tab and Up to the previous; Backspace, Del, Ins; the help key shows
// the form's help; the accept key ends the input; Ctrl-C interrupts). The result is " 1=1"
// when nothing was entered.
//
// Query syntax of one field (blanks around it do not count):
//   value          equal (CHAR: a MATCHES pattern when it holds * ? or [)
//   =value ==value equal, taken literally   =   alone: IS NULL
//   >v >=v <v <=v  comparisons             <>v !=v  not equal
//   a:b            between a and b         a|b|c    any of the alternatives
//   \c             the character c itself in every form above (never an operator, a
//                  wildcard or a blank that is trimmed); the backslash is not part of the value
// Every value is checked against the column's type from the form and written as a literal
// the SQL client takes as a value only: numbers rewritten from their parsed value, dates
// (in the DBDATE form) as their day number, CHAR values between double quotes with a
// double quote doubled. Each field's condition stands in parentheses, so nothing glued
// after the text can bind to one of its parts. Bad input shows an error on the error line
// and the field is edited again; a condition longer than the target is refused the same
// way, never cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fgl/fgl_char.h"
#include "fgl/form_file.h"

struct construct_column {
    const char* column;  // the column as the condition names it: "qzi01.field01"
    const char* field;   // the form field it is entered in: "field01"
};

// CONSTRUCT into var (CHAR(width) in var[width + 1]) ON the columns FROM their fields.
// The status is 0, or a negative code (no form, a field the form lacks).
int scr_construct(char* var, std::size_t width, const std::vector<construct_column>& columns);
template <std::size_t N>
int scr_construct(fgl_char<N>& var, const std::vector<construct_column>& columns) {
    return scr_construct(var.text, N, columns);
}

// The condition of one field's query text; empty text when the field is empty. ok false
// with the error message for input the column type does not take.
struct construct_condition {
    bool ok = true;
    std::string text;
    std::string error;
};
construct_condition construct_field_condition(std::string_view column, const form_type& type,
                                              std::string_view input);
