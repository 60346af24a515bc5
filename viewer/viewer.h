// Entry points of the document viewer that the query front end calls.
//
// The view entry points take no arguments: they read the current document and the
// application from the shared globals (program/qzglobal.h) and are called through the 4GL
// calling convention with an argument count of 0, which they ignore. They push nothing and
// return 0.
#pragma once

// The text viewer on the current document, until the user leaves it.
int ViewTextDocument(int nargs);
// The current document's page shown through the external graphic viewer.
int ViewGraphicDocument(int nargs);
// The external image viewer on the current document.
int ViewImageDocument(int nargs);

// The batch run: the print menu's batch form, which leaves the chosen action in
// batch_choice (0 when the user left it with Esc) ...
int ShowBatchMenu(int nargs);
// ... and that action on the current document: print its notes (52), view it (53), print it
// (54) or print it through the graphic print tool (57).
int ProcessBatchDocument(int nargs);

// Adds a note to the current document: text as it stands (the audit trail's print and fax
// notes), or, for a null text, the note the user types in the notes window.
void AddNote(const char* text);

// Puts the viewer's services where the layers below it reach them: AddNote as the audit
// trail's note writer for printed and faxed documents. Called once at program start.
void InstallViewerServices();
