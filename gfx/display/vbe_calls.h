// How the VBE code reaches the BIOS and its data: interrupt 10h through the
// DPMI host with blocks in the conventional-memory transfer buffer, and
// reads of conventional memory at real-mode addresses, which never run past
// the first megabyte whatever a BIOS put in its pointers. Internal to the
// gfx/display/vbe_*.cpp and vesa_*.cpp files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/registers.h"
#include "platform/vbe_blocks.h"

constexpr int VBE_INTERRUPT = 0x10;

// The transfer buffer, at TRANSFER_BUFFER_SEGMENT:0000.
inline uint8_t* VbeTransferBuffer()
{
    return ConventionalMemory() + uint32_t{TRANSFER_BUFFER_SEGMENT} * 16;
}

// Interrupt 10h with `regs`; ES:DI point at the transfer buffer when
// `withBuffer`.
inline void CallVbe(Registers& regs, bool withBuffer)
{
    if (withBuffer) {
        regs.es = TRANSFER_BUFFER_SEGMENT;
        regs.di = 0;
    }
    RealModeInterrupt(VBE_INTERRUPT, regs);
}

// Copies `length` bytes of conventional memory from linear address `at`;
// false, with nothing copied, when they would run past the first megabyte.
inline bool ReadConventionalMemory(uint32_t at, void* to, size_t length)
{
    if (at > CONVENTIONAL_MEMORY_SIZE || length > CONVENTIONAL_MEMORY_SIZE - at)
        return false;
    std::memcpy(to, ConventionalMemory() + at, length);
    return true;
}

// The NUL-terminated string at real-mode address `pointer`, at most `limit`
// characters of it, into `text` (limit + 1 bytes); it ends early at the end
// of the first megabyte.
inline void ReadRealModeString(uint32_t pointer, char* text, size_t limit)
{
    uint32_t at = RealModeLinear(pointer);
    size_t length = 0;
    while (length < limit && at + length < CONVENTIONAL_MEMORY_SIZE && ConventionalMemory()[at + length] != 0) {
        text[length] = static_cast<char>(ConventionalMemory()[at + length]);
        ++length;
    }
    text[length] = '\0';
}
