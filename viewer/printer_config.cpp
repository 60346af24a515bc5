/*
 * Loads the selected printer into viewer_print in two steps: ReadPrnSet supplies the name and
 * ReadPrinterDef looks up the row for it, so their order matters. The pick list uses the second
 * step alone, with a name of its own. Failures go through ReportPrinter, which shows the message
 * and clears printer_ready; nothing here sets that flag again.
 */
#include "viewer/printer_config.h"

#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "program/audit_trail.h"
#include "screen/message_box.h"
#include "screen/printer_codes.h"
#include "sql/sql.h"
#include "viewer/viewer_state.h"

namespace {

const char* const kPrnCodeSet = "\\QZ\\FRM\\PRN_CODE.SET";

// Shows msg_line1, so SetMsgLine1 must have been called first.
void ReportPrinter() {
    MessageBox(service_state.msg_line1, press_space_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
    viewer_print.printer_ready = 0;
}

}  // namespace

void ReadPrnSet() {
    dos_ffblk found;
    if (dos_findfirst(kPrnCodeSet, &found, dos_a_normal) != 0) {
        SetMsgLine1("You should select a default printer in the System %s", "Set Up Utility.");
        ReportPrinter();
        return;
    }
    dos_findclose(&found);
    FILE* fp = dos_fopen(kPrnCodeSet, "r");
    if (!fp) {
        SetMsgLine1("\\QZ\\FRM\\PRN_CODE.SET could not be opened %s", "--> Func( ReadPrnSet )");
        ReportPrinter();
        return;
    }
    char name[kPrinterNameChars + 1] = {};
    // An empty file gives an empty name instead of unset characters.
    if (!std::fgets(name, sizeof name, fp)) name[0] = '\0';
    std::fclose(fp);
    // The line end is no part of the name; blanks are (a padded name still matches, as
    // trailing blanks do not count when CHAR values are compared).
    name[std::strcspn(name, "\r\n")] = '\0';
    std::memcpy(viewer_print.printer_name, name, sizeof name);
}

void ReadPrinterDef() {
    ViewerPrint& p = viewer_print;
    // The row is read into local buffers, so a missing or failed row cannot leave viewer_print
    // half changed.
    char port[kPrinterPortChars + 1] = {}, command[56] = {}, setup[kPrinterSetupChars + 1] = {},
                                  driver[51] = {};
    int16_t lines = 0;
    int32_t rc = sql_select_into(
        " select port , p_command , set_up_string , driver_name , printlines from print_def"
        " where print_def . print_name = ?",
        {sql_in_char(p.printer_name, kPrinterNameChars)},
        {sql_char(port, kPrinterPortChars), sql_char(command, 55),
         sql_char(setup, kPrinterSetupChars), sql_char(driver, 50), sql_smallint(&lines)});
    if (rc == SQL_NOTFOUND) {
        SetMsgLine1("%s could not be found %s", p.printer_name, "--> Func( ReadPrnSet )");
        ReportPrinter();
        return;
    }
    if (rc < 0) {
        // A failed read is no printer: the earlier definition stays, and nothing is printed
        // with values that were never read.
        SetMsgLine1("%s could not be read (%d) --> Func( ReadPrinterDef )", p.printer_name,
                    int(rc));
        ReportPrinter();
        return;
    }
    TrimBlanks(port);
    TrimBlanks(setup);
    std::memcpy(p.printer_port, port, sizeof port);
    std::memcpy(p.printer_setup, setup, sizeof setup);
    p.print_lines = lines;
    p.output_path = p.printer_port;
    // Must follow the copy, as it works on the stored string. The returned length is what
    // PrintNotes uses to send the codes.
    p.printer_setup_len = ParsePrinterCodes(p.printer_setup);
}

void ReadPrinterSetupOnce() {
    if (viewer_print.setup_read != 0) return;
    ReadPrnSet();
    ReadPrinterDef();
    // Set after a failure too, so the messages are not repeated at the next document.
    viewer_print.setup_read = 1;
}
