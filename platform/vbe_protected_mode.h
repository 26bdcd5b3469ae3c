// The VBE 2.0 protected-mode interface (function 4F0Ah): a table of routines
// that a program copies out of the video BIOS and calls in place with a
// near call, for a bank switch without a real-mode interrupt.
//
// The substitute PC has no processor for firmware code. Each routine in the
// table is a trap the machine catches: the invalid opcode 0F 0B, the letters
// "VBE" and the routine's number, then RET. CallNearCode recognises such a
// routine wherever the program copied it and runs the card model's own;
// any other bytes return at once with the registers as they were.
//
// Implemented in platform/vbe_protected_mode.cpp.
#pragma once
#include <cstdint>

#include "platform/registers.h"

// The window routine: BX = 0 (set window A), DX = the position in
// granularity units, as 4F05h takes them.
constexpr uint8_t VBE_PM_SET_WINDOW = 0x05;

// A near call of the code at `code` with `regs`.
void CallNearCode(const void* code, Registers& regs);

// For the card's firmware: writes the interface table at `at`.
void WriteVbePmTable(uint8_t* at);
// The table's length in bytes (what 4F0Ah returns in CX).
uint16_t VbePmTableLength();
