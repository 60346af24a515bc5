// The print menu, the viewer's one entry to every kind of output, in two forms:
//
//   print form (batch_choice 0, F4 in the viewer): printer, overlay, destination and page
//     range, and the outputs at once (notes, spool, highlighted line, document);
//   batch form (batch_choice not 0, before a batch run): printer, overlay and destination,
//     then the batch action returned in batch_choice: 52 notes, 53 view, 54 print,
//     57 print through the graphic tool.
//
// The menu window is 56 by 12, centred (column 12, row 7 on 80 by 25); a wide screen goes
// back to the normal mode for the menu and returns to the wide mode when it is left.
#pragma once

// Runs the menu until Esc, or in the batch form until an action is chosen (the menu window
// then stays on the screen while the batch runs).
void PrintMenu();

// Clears the menu window and draws its lines, the prompt and the current values.
void ShowPrintMenuLines();
