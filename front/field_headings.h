// Field headings of the query screen and the hit list, from field_def's "Upper|Lower" texts.
#pragma once

#include <string>

#include "program/qzglobal.h"

// Splits a heading into its two lines, both blank-filled to width (1 to 20): the text after
// the last "|" is the lower line, the segment before it the upper one; a ":" shows as a
// blank (the query screen adds its own colon). heading_col is left as it is.
void SplitFieldHeading(const char* heading, int width, FieldHeading* fh);

// The text the query screen writes beside a field: "Lower:" or "Upper Lower:".
std::string QueryScreenHeading(const FieldHeading& fh);
