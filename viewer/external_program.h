// The viewer's external programs (the image viewer XVQZVIEW and the graphic tools
// graph\viewnow and graph\printnow), run through the command interpreter. A program that
// cannot be started at all is said on the screen, by the name the site installs it under,
// so that a missing or unusable tool never looks like a feature that did nothing.
#pragma once

#include <string>

// Runs command through swap_system with the swap directory "."; when swap_system reports
// that nothing could be run (-1), ReportNotStarted. Returns swap_system's result.
int RunExternalProgram(const char* program, const std::string& command, const char* routine);

// The message box that names the program that could not be started and the routine that
// tried; it waits for a key.
void ReportNotStarted(const char* program, const char* routine);
