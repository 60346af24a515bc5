// QZ_SIZE, the storage-sizing calculator: from the bytes per database record of an
// application template (file "qz_size.dat") and five answers of the operator it shows
// the permanent and the temporary magnetic storage an archive application needs.
//
// "qz_size.dat" holds one template a line: the template ID in columns 1 to 3, a blank,
// then the bytes per record as a decimal number (integer or with a fraction), e.g.
//     I01 500
// Everything after the first blank at or after column 3 is the number (blanks around it
// and a CR line end do not count), so the whole number is read whatever its length.
#pragma once

#include <functional>
#include <string>

struct QzSizeTemplate {
    std::string ID;   // columns 1 to 3 of the template's line, case as it stands
    double SIZE = 0;  // bytes per database record
};

// Every "MB" figure is a byte count divided by this.
constexpr double MEGABYTE = 1024000.0;

extern QzSizeTemplate TEMPLATE;

// Asks for the template ID and fills TEMPLATE; ends the program on "X" (status 0), on an
// ID that no line has (status 0), on a missing data file (status 2) and on a number that
// cannot be converted (status 3). Always returns false.
bool GET_TEMPLATE();
// Asks one question on row YLOC until the answer is a number (and, when USABLE is given,
// one that USABLE accepts).
double GET_VAL(const std::string& PROMPT, int YLOC, const std::function<bool(double)>& USABLE = {});
// Asks the five questions and writes each figure as soon as it is known.
void GET_INFO();
// The program: cycles of template and questions until the operator leaves with "X".
int QzSizeMain();

// An answer or a figure stands from column 60 to the end of its 80-column line.
constexpr int ANSWER_COL = 60;
constexpr int ANSWER_ROOM = 80 - ANSWER_COL + 1;

// A figure as it is written at column 60: right-aligned in 6 characters with the given
// decimals, wider when the number needs it; a figure too wide for the rest of its line
// is written in exponent form, so it never runs into the lines below.
std::string FigureText(double value, int decimals);

// The number of a template line, or false when the line has no blank at or after
// column 3. code as ValReal gives it; text is the part that was converted.
bool TemplateLineSize(const std::string& line, double* size, int* code, std::string* text);
