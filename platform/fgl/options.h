// OPTIONS and DEFER INTERRUPT: the run-time settings that every later statement uses.
//
//   opt_help_file("\\QZ\\FRM\\QZ_XXX.HLP");   // OPTIONS HELP FILE
//   opt_help_key(scr_key_f(1));              // HELP KEY F1
//   opt_insert_key(scr_key_f(2));            // INSERT KEY F2
//   opt_accept_key(scr_key_f(10));           // ACCEPT KEY F10
//   opt_message_line(scr_last());            // MESSAGE LINE LAST
//   opt_prompt_line(scr_last(1));            // PROMPT LINE LAST - 1
//   opt_defer_interrupt();                   // DEFER INTERRUPT
//
// Line settings apply to windows opened afterwards that do not name their own.
#pragma once

#include <string>

#include "fgl/scr_attr.h"
#include "fgl/scr_keys.h"

struct opt_state {
    std::string help_file;  // DOS path of the help file
    int help_key = scr_key_f(1);
    int insert_key = scr_key_f(2);
    int accept_key = scr_key_esc;
    int message_line = 2;            // FIRST + 1
    int prompt_line = 1;             // FIRST
    int comment_line = scr_last(0);  // LAST
    int form_line = 1;               // the form's first line is the window's first
    bool defer_interrupt = false;    // Ctrl-C sets int_flag instead of ending the program
};
extern opt_state opt;  // one instance; scr_reset() restores the defaults

void opt_help_file(const char* dos_path);
void opt_help_key(int key);
void opt_insert_key(int key);
void opt_accept_key(int key);
void opt_message_line(int line);
void opt_prompt_line(int line);
void opt_comment_line(int line);
void opt_form_line(int line);
void opt_defer_interrupt();
