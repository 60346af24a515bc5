// The command lines of the external graphic tools "graph\viewnow" and "graph\printnow":
//
//     <COMSPEC> /c graph\<tool> <overlay> <spool file> <printer port>
//
// with the overlay file's name up to its first ".", the spool file's name without its
// directory and the selected printer's port. The command interpreter takes a command tail
// of at most 127 characters, and every value must reach the tool as one argument naming
// one thing, so a value that would change the command is refused, never passed on.
#pragma once

#include <string>

constexpr size_t kMaxCommandTail = 127;

// The overlay file's name up to its first "." (FORM1.FOV -> FORM1), the name of the
// application's spool folder "\qz\graph\<name>".
std::string OverlayBaseName();

// True for a text that can stand as one argument of a tool's command line and as one
// name component: letters, digits and "_", "-", "." only, and no ".." (empty is refused).
bool IsPlainName(const std::string& text);

// Builds the command line of tool ("viewnow" or "printnow") for the spool file made last.
// A value that is no plain name (the port may also hold ":" and "\"), or a line longer
// than the command tail, is refused: a message box says why and the result is false.
bool GraphicToolCommand(const char* tool, std::string& command);
