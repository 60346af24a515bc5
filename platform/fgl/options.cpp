// OPTIONS and DEFER INTERRUPT.
#include "fgl/options.h"

// Keeps the run's options in one shared object that the setters overwrite and other code reads
// directly, as SHOWHELP does for the help path; a null path becomes empty text.
opt_state opt;

void opt_help_file(const char* dos_path) { opt.help_file = dos_path ? dos_path : ""; }
void opt_help_key(int key) { opt.help_key = key; }
void opt_insert_key(int key) { opt.insert_key = key; }
void opt_accept_key(int key) { opt.accept_key = key; }
void opt_message_line(int line) { opt.message_line = line; }
void opt_prompt_line(int line) { opt.prompt_line = line; }
void opt_comment_line(int line) { opt.comment_line = line; }
void opt_form_line(int line) { opt.form_line = line; }
void opt_defer_interrupt() { opt.defer_interrupt = true; }
