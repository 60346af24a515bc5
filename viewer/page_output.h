// Output of document pages: to the printer port or a print file (PrintPages mode 0), into a
// numbered spool file for the external graphic tools (mode 1), through the graphic print
// tool (PrintGraphic), and the PRINT or FAX record of "8. Print Document" (AuditPrint).
//
// Output goes through a DOS text stream, so every line feed reaches the printer or file as
// carriage return and line feed. A page is written as many lines as the form overlay has:
//
//   set-up line      printer only: the printer's set-up codes and a carriage return
//   spool first line spool only: the document's first line (after its header), line breaks
//                    as blanks, and a line feed
//   page line        without overlay: the page line (masked when masking is on), line breaks
//                    as blanks, and a line feed; with overlay: the merged line as it stands
//   block line       the marked block's columns of a merged line, and a line feed
//   page end         printer only: form feed and carriage return, by the rules of PrintPages
//
// A write or close that fails is reported; a spool file that could not be written whole (a
// write failed, or a page of the range was refused) is removed, so no tool is ever started
// on part of the output.
#pragma once

#include <cstdint>
#include <cstdio>

enum : int16_t { kPrintToDevice = 0, kPrintToSpool = 1 };

// Prints (mode 0) or spools (mode 1, graphic applications only) the page range, the page on
// screen or the marked block. print_line_only is 0 again afterwards, however it ends.
void PrintPages(int16_t mode);

// Spools the page range and runs the graphic print tool on it: 0 when no spool file was
// made (or the tool's command was refused), 1 after the tool has run.
int16_t PrintGraphic();

// The PRINT (or, for a printer named with "fax" in any case, FAX) audit record.
void AuditPrint();

// Every line feed, form feed and carriage return of text becomes a blank, in place.
char* BlankLineBreaks(char* text);

// The block's columns of each merged line from its smaller to its larger line, each padded
// to the block's width and ended with a line feed. Returns 0.
int16_t PrintBlock(const int16_t* block, FILE* out);
