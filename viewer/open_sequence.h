// The open sequence of every use of a text document (view, graphic view, batch print and
// batch view) and the page index.
#pragma once

// Resets the per-document state, prepares the screen, reads the printer set-up once per
// run, completes the file names, finds the disk, opens the container and the overlay,
// counts the notes and applies the user's forced masking. The abort flag is 0 on return
// when the document is ready, 1 when a step failed or the user gave up (that step has
// reported and closed what it opened).
void OpenForView();

// After a successful OpenForView: positions the container at the document's first page and
// indexes its pages (at most 1700); a document of more than 15 pages shows a loading window
// that Esc interrupts. Leaves page 1 in page_lines and sets total_pages. The abort flag is
// 1 after an Esc or a refused page.
void LoadPages();

// doc_path trimmed, note_file from it, ".ODT" appended; overlay_name trimmed and
// overlay_path built.
void MakeFileNames();

// masking_forced from the user's attributes (a capital H); forced masking switches masking on.
void SetMaskingForced();

// notes_exist from the number of notes of the open document (0 when the count fails).
void CountNotes();
