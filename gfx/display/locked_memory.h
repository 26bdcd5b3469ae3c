// Locked memory: ranges that interrupt-time code runs or touches stay
// resident while it is installed. Each primitive turns a program address into
// a linear one with the base of the program's data or code segment and asks
// the DPMI host to lock or unlock that region. The host counts locks per
// range, so every lock needs an unlock with the same start and length.
// Results are 0 on success and -1 on failure; callers go on either way.
#pragma once
#include <cstddef>

int LockData(const void* address, size_t length);
int LockCode(const void* address, size_t length);
int UnlockData(const void* address, size_t length);
int UnlockCode(const void* address, size_t length);

// The length of a code range from a routine's first byte up to the marker
// routine defined right after it: end - start when end lies above start, and
// 1 otherwise (the compiler may reorder functions; the range then still
// locks and unlocks the same way). Pass routines through
// reinterpret_cast<const void*>.
size_t CodeLength(const void* start, const void* end);
