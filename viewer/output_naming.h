// Numbered spool files for the external graphic tools: each one gets the next free name in
// its directory, made from the user's identification (USERID) and a number.
//
//   USERID of 3 or more characters:  the first 4 characters of USERID + "___", 4 digits, ".TXT"
//                                    (ABCDE -> ABCD0001.TXT, XYZ -> XYZ_0001.TXT)
//   shorter, empty or unset:         8 digits, ".TXT" (00000001.TXT)
//
// The number is one more than the highest number of the names of that form already in the
// directory. A spool file takes its name only when it is written whole: until its stream is
// closed it has no name in the directory, so a spool that is killed, fails or is given up
// (dos_fdiscard) leaves no part of itself under a spool name. Its name is then taken
// exclusively, in any case of the letters: a name that another program takes at the same
// moment moves on to the next number, so an existing spool file is never written over.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "dos/dos.h"

struct OutputNamingState {
    std::string spool_path;  // full DOS path of the spool file made last
    int16_t new_search = 1;  // FindNextName: the next call starts a new search
    dos_ffblk find{};        // FindNextName: the search in progress
};
extern OutputNamingState output_naming;

void ResetOutputNaming();

// The next name matching pattern (normal files), without its directory, into name (room for
// size bytes, cut to fit). A call after the last match has returned 0 starts the search
// anew. Returns 1 for a match, 0 when nothing more matches.
int16_t FindNextName(const char* pattern, char* name, size_t size);

// Makes the next numbered spool file in the DOS directory dir (no trailing backslash) and
// returns it open for writing as a text stream, or nullptr with errno set when it cannot be
// made (also when the numbers of the form are used up: EEXIST). dir ends up holding the
// whole path of the name the file is to take, which is also copied into
// output_naming.spool_path; the close names the file and leaves its final path there (a
// higher number when that one was taken meanwhile).
FILE* OpenUserOutputFile(std::string& dir);

// The USERID prefix as it goes into a file name: every character that is not a letter, a
// digit, "_" or "-" becomes "_", so the value can name nothing but one file.
std::string SpoolUserId();
