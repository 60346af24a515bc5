// The BIOS keyboard read behind every key loop of the viewer, the editors and GetKey.
#pragma once

#include <cstdint>

// The next key: its ASCII code, or 0 for an extended key whose scan code the next call gives.
int16_t ReadKey();
