// The printing of a document's notes (key "5" of the print menu, batch action 52).
#pragma once

// Prints the current document's notes that are not suppressed, newest first, to the print
// destination of the print menu (printer_setup first and a form feed last on a printer).
void PrintNotes();
