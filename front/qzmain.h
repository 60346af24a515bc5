// The main module of every retrieval program: program start, sign-on, the application's
// definition, the query loop, and the services that the query module calls back (jukebox
// look-up, the framed document view with its audit record, the search-text prompt and the
// hit-list header).
//
// All but Main are called through the 4GL calling convention (fgl/fgl_call.h): they take
// the argument count and return the number of values they pushed.
#pragma once

// The program's entry, called by its start-up code. Never returns: exit status 0 after the
// last query pass and after both sign-on failures, 1 after a fatal run-time error.
[[noreturn]] void Main(int argc, char** argv);

int StartProgram(int nargs);
int ApplicationDef(int nargs);

// Where the current document's disk sits: jukebox_drive ("0" none) and jflag.
int LookUpJukebox(int nargs);
// (mode SMALLINT, number CHAR(15)): the VIEW audit record, then the viewer of the mode
// (0 text, 1 graphic, 2 image) inside a bordered window.
int ViewDocument(int nargs);
// Asks for search_text; pushes one SMALLINT, TRUE when a text was entered.
int PromptSearchText(int nargs);
// (kind CHAR(1)): title and key line of the query hit list ("H") or the text-search list.
int ShowHitListHeader(int nargs);

// The answer of the main and query modules' prompts that only wait for a key (PROMPT ...
// FOR CHAR reply_char); its value is never read.
inline char reply_char[2] = "";

// False for an image application ("QZIMG" or a code beginning "QZG"), which has no batch,
// text-search or form-view keys; a NULL application code counts as one too.
bool NotImageApplication();
