// The marked block: four 16-bit values, first corner column and line, second corner column
// and line, columns of a merged line and merged lines both counted from 1. The corners may
// come in either order. All 0 is no block.
#pragma once

#include <cstdint>

// Stores col1, line1, col2, line2 in that order; SetBlock(block, 0, 0, 0, 0) clears it.
void SetBlock(int16_t* block, int16_t line1, int16_t col1, int16_t line2, int16_t col2);
// 1 when the 16-bit sum of the four values is not 0.
int16_t IsBlockSet(const int16_t* block);
