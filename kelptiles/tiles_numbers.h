// The numbers kelptiles' commands take on their command lines, read whole
// or refused: every command reads offsets and counts the same way.
//
// Implemented in kelptiles/tiles_numbers.cpp.
#pragma once
#include <cstdint>

// `text` as a whole number of `base` from `low` to `high`; false when it is
// anything else (a sign, a space, no digits, too large).
bool ReadNumber(const char* text, int base, int64_t low, int64_t high, int32_t* number);

// A palette rotation as kelp's PAL shows it after the ' key: 0, 16, ... 240.
bool ReadRotation(const char* text, int32_t* rotation);

// An offset as kelp's Goto takes it: hexadecimal, with or without "0x", or
// a SNES address ("$C0:1234", "C0:1234", "$C01234";
// editor/snes_address_text.h). False when the text is neither.
//
// An address names an offset only through the ROM's mapping, which is known
// once the ROM is read, after the command line: ReadOffset keeps the address
// and where its offset goes (which must outlive the command's start), and
// the session's start (kelptiles/tiles_session.h) puts the offset there
// with ResolveSnesOffsets.
bool ReadOffset(const char* text, int32_t* offset);

// Puts the offset of every address ReadOffset kept where it belongs, by the
// mapping LoadRom read from the ROM's header, and forgets them. 0, or
// TILES_FAILED after saying why (the first address that leads to no offset,
// no mapping known).
int ResolveSnesOffsets();

// Forgets the addresses ReadOffset kept, resolved or not: a command that
// stopped before its session started leaves none behind for the next one
// run in the same process.
void ForgetSnesOffsets();

// A count of bytes: decimal, or hexadecimal after "0x".
bool ReadByteCount(const char* text, int32_t* count);
