// Text routines of the editors; texts are changed in place.
#pragma once

#include <cstdint>

constexpr int kMaxTakeText = 499;

// dst := the first n characters of src, src keeps the rest; n below 1: dst empty.
void TakeLeft(char* dst, char* src, int16_t n);
// dst := the last n characters of src, src keeps the rest (1 <= n <= length; other n take
// nothing).
void TakeRight(char* dst, char* src, int16_t n);
// dst := up to n characters of src from start (from 0); negative start: dst untouched.
void SubString(const char* src, char* dst, int16_t start, int16_t n);
void TrimLeft(char* s);
void TrimRight(char* s);
void TrimBoth(char* s);
// n copies of ch and a NUL.
void FillChars(char* buf, char ch, int16_t n);
