/*
 * Folds the two reads of an extended key into one number: F1, scan code 59, gives 314.
 */
#include "front/keys_getkey.h"

#include "fgl/value_stack.h"
#include "screen/read_key.h"

int16_t ReadKeyCode() {
    int16_t k = ReadKey();
    if (k == 0) k = int16_t(ReadKey() + 255);
    return k;
}

int GetKey(int /*nargs*/) {
    vs_push_c_short(ReadKeyCode());
    return 1;
}
