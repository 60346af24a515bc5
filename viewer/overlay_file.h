// The application's form overlay (.FOV): a DOS text file of up to 100 lines of up to 160
// characters (line feed included) in QZ_D:\QZ\FRM, read at every document open into
// overlay_lines. Byte 254 marks a masked position.
#pragma once

// Opens overlay_path. On failure: message, doc_fp closed, abort flag set.
void OpenFrmFile();

// Reads the whole overlay into overlay_lines and closes it. On failure (a line wider than
// 160, more than 100 lines): message, overlay and doc_fp closed, abort flag set.
void ReadForm();
