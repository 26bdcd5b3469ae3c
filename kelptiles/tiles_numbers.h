// The numbers kelptiles' commands take on their command lines, read whole
// or refused: every command reads offsets and counts the same way.
//
// Implemented in kelptiles/tiles_numbers.cpp.
#pragma once
#include <cstdint>

// `text` as a whole number of `base` from `low` to `high`; false when it is
// anything else (a sign, a space, no digits, too large).
bool ReadNumber(const char* text, int base, int64_t low, int64_t high, int32_t* number);

// A hexadecimal offset as kelp's Goto takes it, with or without "0x".
bool ReadOffset(const char* text, int32_t* offset);

// A count of bytes: decimal, or hexadecimal after "0x".
bool ReadByteCount(const char* text, int32_t* count);
