// The USING operator on numbers: a picture gives the result's width and layout.
//
//   #  a digit, blank in place of a leading zero     &  a digit, leading zeros kept
//   *  a digit, asterisk in place of a leading zero  <  a digit, the number left-aligned
//   ,  a comma, shown only right of a significant digit (else the fill character)
//   .  the decimal point (one); digits right of it are rounded half away from zero
//   -  minus for a negative value, blank otherwise  +  plus or minus
//   (  ) parentheses round a negative value          $  a dollar sign
//   A run of two or more -, +, ( or $ floats: they hold digits and the sign stands just left
//   of the first significant digit. Any other character is copied.
// A value with more integer digits than the picture holds gives a field of asterisks of the
// picture's width; NULL gives blanks. A picture of # only shows 0 as blanks.
#pragma once

#include <string_view>

#include "fgl/fgl_decimal.h"
#include "fgl/fgl_value.h"

fgl_text fgl_using(int32_t value, std::string_view picture);
fgl_text fgl_using(int16_t value, std::string_view picture);
fgl_text fgl_using(const fgl_decimal& value, std::string_view picture);
// DATE USING "mm/dd/yy", "dd.mm.yyyy", ...: see date_to_text(d, picture).
fgl_text fgl_using(fgl_date value, std::string_view picture);
