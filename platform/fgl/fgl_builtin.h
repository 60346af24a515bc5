// The run-time's start and its built-in functions of the language part.
// (LENGTH and UPSHIFT live with the CHAR operations in fgl_char.h.)
#pragma once

#include <string>
#include <vector>

#include "fgl/fgl_char.h"
#include "fgl/fgl_date.h"
#include "fgl/fgl_decimal.h"
#include "fgl/fgl_value.h"

// Starts the run-time with the program's arguments (for ARG_VAL and NUM_ARGS).
void rt_start(int argc, char** argv);

struct rt_args_t {
    std::vector<std::string> args;  // args[0] is the program name
};
extern rt_args_t rt_args;

// ARG_VAL(n): argument n (0 = the program name). A missing argument reads as one blank.
fgl_text builtin_arg_val(int n);
int builtin_num_args();
// ASCII n: the character with code n (1 to 255); 0 and values out of range give NULL.
fgl_text builtin_ascii(int code);

// Conversions of a character value to a number, as a LET or a parameter pop makes them:
// leading and trailing blanks are allowed; all blanks, NULL and a text that is not a number
// give NULL. A number too large for the type is the error number in *error (else 0) and
// gives NULL. Fractions are cut.
int16_t fgl_text_to_smallint(std::string_view text, int* error = nullptr);
int32_t fgl_text_to_integer(std::string_view text, int* error = nullptr);
// INTEGER to SMALLINT: NULL stays NULL, out of range is -1214 in *error and gives NULL.
int16_t fgl_integer_to_smallint(int32_t v, int* error = nullptr);
// Numbers and dates as a single-value LET into a CHAR makes them: no leading blanks
// ("-17", "1234.50", a DATE in the DBDATE form); NULL gives NULL (the empty text).
fgl_text fgl_to_text(int16_t v);
fgl_text fgl_to_text(int32_t v);
fgl_text fgl_to_text(const fgl_decimal& v);
fgl_text fgl_to_text(fgl_date v);
