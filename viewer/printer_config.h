// The default printer: its name from \QZ\FRM\PRN_CODE.SET and its definition from
// print_def, read once per run at the first document open or batch menu.
#pragma once

// Reads the default printer's name into printer_name; on failure a message and
// printer_ready 0.
void ReadPrnSet();

// Reads the print_def row of printer_name into the printer globals (port, decoded set-up
// string, lines per page) and sets output_path to the port. Without a row, or when the
// read fails: a message, printer_ready 0, the earlier globals kept.
void ReadPrinterDef();

// ReadPrnSet and ReadPrinterDef when they have not been tried in this run yet.
void ReadPrinterSetupOnce();
