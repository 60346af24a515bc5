// The reader of document containers (.ODT): a container is a run of pages, one document
// after another, with no header or trailer of its own. Every part of the viewer that
// shows, searches, indexes or prints pages reads them through ReadPage.
//
// A line ends after its line feed (a carriage return before it is an ordinary byte); a
// stored line holds at most 160 characters, a longer line going on in the next stored line.
// A page ends with the first stored line that holds a form feed anywhere, or at the end of
// the file, and may hold at most 99 stored lines. Applications with compressed pages write
// a blank run as byte 0 and a count (0 stands for 26 blanks, 255 for 32); the count byte is
// never a line end or a form feed.
#pragma once

#include <cstdint>

// True when the current application writes its pages in the compressed form (blank runs
// as byte 0 and a count). Everything that reads pages, whole or by their bytes, reads them
// in this form.
bool CompressedPages();

// Reads the page that starts at the position of doc_fp into page_lines and returns its
// number of stored lines; sets end_of_doc when the end of the file was met. A page of 100
// stored lines is refused, and a read error (not the end of the file) reported: message,
// doc_fp closed, abort flag set (test it before using the page).
int16_t ReadPage();

// With doc_fp at the start of the container: skips the pages before the current document's
// first page and its header line with the line after it, when it has one. Leaves the
// document's first line (or the line after the header) in work_line and doc_first_line.
void SeekDocumentStart();

// True for a document header line: its third "|" is followed by one character and a fourth "|".
bool IsDocumentHeader(const char* line);

// A read of doc_fp that failed (not the end of the file) with the cause err: reported with
// the path and the cause, doc_fp closed, abort flag set. ReadPage and SeekDocumentStart call
// it themselves; the block reads of the loading and the search call it when their read fails.
void ReportReadError(int err);

// Closes doc_fp when it is open.
void CloseDocFile();
