// The run-time's value stack and the calling convention of functions called from 4GL code.
//
// A callable function has the form `int F(int nargs)`: it pops its parameters last first,
// pushes its results and returns how many it pushed. The caller saves vs_depth(), pushes
// the arguments in source order, calls, restores the depth with vs_set_depth() and reads
// the results by position above that depth (position 0 is the first value returned):
//
//   int d = vs_depth();
//   vs_push_long(hit);                 // arguments in order
//   int n = GetBatchFlag(1);
//   vs_set_depth(d);
//   if (n != 1) rt_fatal_error(where, RT_ERR_RESULT_COUNT);
//   char flag[3]; vs_read_result_char(0, flag, sizeof flag);
//
// fgl_call.h wraps this so that a call reads like an ordinary call.
//
// Every entry keeps its own copy of a pushed text (the run-time's string pool), so a
// function may push text from a local buffer and return. Pops convert between the types
// as a LET would (a number popped as CHAR gives its text, a CHAR popped as a number its
// value, an INTEGER popped as SMALLINT checks the range); a pop from an empty stack, or a
// conversion that does not fit, stops the program with its error number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fgl/fgl_date.h"
#include "fgl/fgl_decimal.h"
#include "fgl/fgl_value.h"

enum vs_type : uint8_t { VS_SMALLINT, VS_INTEGER, VS_DECIMAL, VS_DATE, VS_CHAR };

struct vs_entry {
    vs_type type = VS_INTEGER;
    bool null = true;
    int32_t number = 0;  // SMALLINT, INTEGER, DATE
    fgl_decimal decimal;
    std::string text;  // CHAR, as pushed (trailing blanks kept)
};

struct value_stack_t {
    std::vector<vs_entry> entries;  // entries[0 .. depth-1] in use; above: the last results
    int depth = 0;
};
extern value_stack_t value_stack;

int vs_depth();
// Sets the depth. Entries above the new depth stay readable (vs_read_result_*) until the
// next push overwrites them. A depth beyond what was ever pushed is a program error (-4505).
void vs_set_depth(int depth);
// Empties the stack (program start, tests).
void vs_reset();

void vs_push_c_short(int16_t v);
void vs_push_c_long(int32_t v);
void vs_push_c_string(const char* text);   // NULL pointer or "" pushes a NULL CHAR
void vs_push_char(std::string_view text);  // text kept as given ("" is NULL)
void vs_push_decimal(const fgl_decimal& v);
void vs_push_date(fgl_date v);
void vs_push_null(vs_type type);

int16_t vs_pop_short();
int32_t vs_pop_long();
fgl_decimal vs_pop_decimal();
fgl_date vs_pop_date();
// The top value as a CHAR(size - 1) in buf[size]: cut or blank-padded, NUL-terminated. A
// NULL value gives the empty CHAR.
void vs_pop_char(char* buf, int size);
fgl_text vs_pop_text();

// Result `pos` (0 = first pushed) above the current depth, converted like a pop; the
// entry stays where it is.
int16_t vs_read_result_smallint(int pos);
int32_t vs_read_result_integer(int pos);
fgl_decimal vs_read_result_decimal(int pos);
fgl_date vs_read_result_date(int pos);
void vs_read_result_char(int pos, char* buf, int size);
fgl_text vs_read_result_text(int pos);  // a CHAR as pushed, a number or date as its text

// The check a 4GL function with parameters makes on entry: -4501 unless nargs == expected.
void vs_check_arg_count(int nargs, int expected);
