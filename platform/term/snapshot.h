// The text form of a screen that the headless display writes:
//   --- screen <rows>x<cols> cursor <col>,<row> lines <start>-<end>
// (cursor counted from 1, scan lines as the BIOS holds them), then one line a row in
// UTF-8 with trailing blanks removed. With attributes, a line "--- attributes" and one
// line a row of two upper-case hex digits a cell follow.
#pragma once

#include "pc/pc.h"

#include <string>

std::string term_snapshot(const pc_screen_view& v, bool with_attributes);
