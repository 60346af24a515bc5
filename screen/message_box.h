// The two-line alert of the file and disk routines, and the abort flag that makes the rest of
// a failed action give up.
#pragma once

#include <cstdint>

#include "screen/service_state.h"

extern const char* const contact_admin_text;
extern const char* const press_space_text;

// Shows line1 and line2 centred in a boxed window, rings the bell, waits for one key (read
// through DOS), closes the window and returns the key's code (0 for an extended key, whose
// scan code is read and dropped).
int16_t MessageBox(const char* line1, const char* line2, uint8_t frame_attr, uint8_t text_attr);

// One key through DOS without echo, as the alerts wait for it: its code, or 0 for an
// extended key, whose scan code is read too so that it cannot answer the next wait.
int16_t WaitConsoleKey();

// printf into msg_line1 / msg_line2, cut at 100 characters.
void SetMsgLine1(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetMsgLine2(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetAbortFlag(int16_t flag);
