// SNES addresses as users write them: "$BB:AAAA" (bank, colon, address in
// the bank) or "$BBAAAA" (one 24-bit number, so "$8000" is $00:8000), in
// hexadecimal of either case. With the colon the "$" may be left out
// ("C0:1234"), which saves quoting it in a shell.
//
// Implemented in editor/snes_address_text.cpp.
#pragma once
#include <cstdint>

#include "editor/rom_mapping.h"

// The value of a hexadecimal digit of either case; -1 for any other
// character.
int HexDigitValue(char c);

// "$BB:AAAA" and its NUL.
constexpr int SNES_ADDRESS_TEXT_SIZE = 9;

// Whether the text is written as an address (it starts with "$" or holds a
// colon), well formed or not: what is not is no offset either.
bool LooksLikeSnesAddress(const char* text);

// The whole text as an address: "$", one to six digits; or an optional
// "$", one or two digits, ":", one to four digits. False for anything else.
bool ReadSnesAddress(const char* text, uint32_t* address);

// "$BB:AAAA", upper case.
void WriteSnesAddress(uint32_t address, char text[SNES_ADDRESS_TEXT_SIZE]);

// Why `address` leads to no offset, for a message: "$7E:0000 is not ROM in
// LoROM", "$A0:8000 is past the ROM's end", "the ROM's header gives no SNES
// mapping". `place` is what RomOffsetOfSnesAddress said.
void DescribeAddressOutsideRom(SnesAddressPlace place, uint32_t address, RomMappingKind kind, char* text,
                               int size);
