// Key reading for the front end's 4GL modules: one key as a number, extended keys as 255
// plus their scan code (F1 314, Up 327, ...).
#pragma once

#include <cstdint>

// The next key's code.
int16_t ReadKeyCode();
// 4GL: GetKey() RETURNING SMALLINT.
int GetKey(int nargs);
