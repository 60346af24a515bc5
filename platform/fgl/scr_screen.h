// The run-time's screen part in one include: windows, DISPLAY, MESSAGE, PROMPT, OPTIONS,
// CONSTRUCT, forms and help.
//
// How hand-translated 4GL reads with it:
//
//   OPEN WINDOW w AT 12, 16 WITH 3 ROWS, 50 COLUMNS ATTRIBUTE(BORDER, YELLOW, PROMPT LINE LAST)
//     status = win_open("w", 12, 16, 3, 50,
//                       {.border = true, .colour = scr_yellow, .prompt_line = scr_last()});
//   DISPLAY "Would you like ..." AT 2, 3
//     status = scr_display_at(2, 3, "Would you like ...");
//   DISPLAY a, b AT 23, 1 ATTRIBUTE(CYAN)
//     status = scr_display_at(23, 1, {a, b}, scr_cyan);
//   PROMPT "" FOR CHAR reply ON KEY (ESC) LET reply = "N"
//     scr_prompt_result r = scr_prompt_char("", reply, {scr_key_esc});
//     if (r.key == scr_key_esc) reply = "N";
//   OPEN WINDOW q AT 2, 2 WITH FORM "\QZ\FRM\QZI01QBE" ATTRIBUTE(BORDER, YELLOW)
//     status = win_open_form("q", 2, 2, "\\QZ\\FRM\\QZI01QBE", {.border = true, .colour = scr_yellow});
//   DISPLAY cur_app_seq TO app_seq
//     status = scr_display_to("app_seq", cur_app_seq);
//   CONSTRUCT where_clause ON qzi01.field01, ... FROM field01, ...
//     status = scr_construct(where_clause, {{"qzi01.field01", "field01"}, ...});
//   MESSAGE ""
//     status = scr_message("");
//   CLOSE WINDOW w
//     status = win_close("w");
//   CALL SHOWHELP(100)
//     builtin_showhelp(100);
//
// Every statement also leaves its status in screen_status.
#pragma once

#include "fgl/construct.h"
#include "fgl/form_file.h"
#include "fgl/help_file.h"
#include "fgl/options.h"
#include "fgl/scr_attr.h"
#include "fgl/scr_keys.h"
#include "fgl/scr_statements.h"
#include "fgl/win_window.h"
