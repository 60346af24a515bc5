// The BIOS keyboard read behind every key loop of the viewer, the editors and GetKey.
#pragma once

#include <cstdint>

// The next key: its ASCII code, or 0 for an extended key whose scan code the next call gives.
int16_t ReadKey();
// 1 when a key is waiting to be read (BIOS keyboard status); the key stays in the queue.
// A key half read (the scan code of an extended key) counts as waiting.
int16_t KeyWaiting();
