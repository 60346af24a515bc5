// The language part of the 4GL run-time in one include: values, CHAR operations, DECIMAL,
// DATE, USING, the concatenating LET, built-ins, the value stack and calls, status and the
// fatal-error exit.
#pragma once

#include "fgl/fgl_builtin.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/fgl_date.h"
#include "fgl/fgl_decimal.h"
#include "fgl/fgl_let.h"
#include "fgl/fgl_using.h"
#include "fgl/fgl_value.h"
#include "fgl/rt_error.h"
#include "fgl/value_stack.h"
