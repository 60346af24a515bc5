// Conversion of typed or stored text to a number, in the manner of the tools' run-time:
// the whole text must be the number.
#pragma once

#include <string>

// Leading blanks, an optional sign, digits with an optional fraction and an optional
// exponent (e/E, optional sign, digits). code := 0 when the whole text is such a number,
// else the position (from 1) of the first character that does not fit; an empty text
// gives 1; a number too large for a real gives the position of its first character.
// The result is 0 when code is not 0.
double ValReal(const std::string& text, int* code);
