// Notes: 500 characters seen and edited as 10 lines of 50.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int kNoteLines = 10;
constexpr int kNoteLineChars = 50;
constexpr int kNoteChars = kNoteLines * kNoteLineChars;

// lines: 10 buffers of 51 bytes; line k := up to 50 characters of the note from 50k.
void SplitNote(const char* note, char* const* lines);
// Pads each line to 50 characters (in its own buffer) and writes the 500 characters back.
void JoinNote(char* note, char* const* lines);
// The note form at rows top_row..top_row+9 of the current window; edit 0 only shows it.
int16_t NoteForm(char* note, int16_t top_row, int16_t col, int16_t edit);
// Edits the note; 27 (Esc), 73 (PgUp) or 13 (Enter on line 10, PgDn, F10).
int16_t EditNoteText(char* note, int16_t top_row, int16_t col);
// Shows the note where EditNoteText with the same arguments edits it.
void ShowNoteText(char* note, int16_t top_row, int16_t col);
// Number (1-10) of the last line with a non-blank character; 0 for a blank note.
int16_t CountNoteLines(const char* note);
// Prints a header line and the lines in use to out; returns lines printed + 1, or 0.
int16_t PrintNoteText(FILE* out, const char* note, const char* text1, const char* text2,
                      const char* text3);
