/*
 * Stores the two corners as given, without sorting them, and tests for a block by adding the
 * values.
 */
#include "viewer/marked_block.h"

void SetBlock(int16_t* block, int16_t line1, int16_t col1, int16_t line2, int16_t col2) {
    block[0] = col1;
    block[1] = line1;
    block[2] = col2;
    block[3] = line2;
}

int16_t IsBlockSet(const int16_t* block) {
    uint16_t sum = 0;
    for (int i = 0; i < 4; ++i) sum = uint16_t(sum + uint16_t(block[i]));
    return sum != 0 ? 1 : 0;
}
