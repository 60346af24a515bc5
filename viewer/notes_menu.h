// The notes menu of the viewer (F5): a window in which the user pages through the current
// document's notes, newest first, and adds, updates, suppresses or deletes them. Only the
// author of a note may change it.
#pragma once

// Runs the notes menu on the current document until Exit or Esc.
void NotesMenu();
