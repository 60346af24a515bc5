#pragma once

#include <cstdint>

// Returns when the clock (whole seconds) has moved on by at least seconds.
void WaitSeconds(int16_t seconds);
