// The one routine through which bytes reach video memory (and screen images leave it).
#pragma once

#include <cstddef>

// Copies nbytes from source to destination (either may be video memory or a buffer). With
// cga_snow set it starts at a vertical retrace and blanks the display while it copies.
void VideoCopy(const void* source, void* destination, size_t nbytes);
