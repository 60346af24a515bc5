// The help file (OPTIONS HELP FILE) and SHOWHELP.
//
// A help file is plain text: a line ".<number>" starts message <number>; the lines up to
// the next such line (or the end) are its text, shown as they stand (at most 76
// characters of a line are shown). Lines before the first message are comments. A number
// given twice, or a number line without a number, is a malformed file. Example:
//
//   # help of the query front end
//   .100
//   Hit list keys
//     F10   view the highlighted document
//
// SHOWHELP(n) opens a bordered window over the screen, shows the message page by page
// (a key shows the next page, Esc ends) and waits for a key at the end; the screen under it
// comes back when it closes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct help_file {
    std::map<int, std::vector<std::string>> messages;
};

// Parses help text: 0, or scr_err_help_file with the line and reason in error.
int help_parse(std::string_view text, help_file& out, std::string& error);

// SHOWHELP(number) from the help file named by OPTIONS HELP FILE. A missing file or
// message is shown in the help window instead of the text and reported as a negative status.
int builtin_showhelp(int number);
