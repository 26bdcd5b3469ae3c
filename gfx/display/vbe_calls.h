// How the VBE code reaches the BIOS and its data: interrupt 10h through the
// DPMI host with blocks in the conventional-memory transfer buffer, and
// reads of the BIOS's data at the real-mode addresses it gave, which never
// run past the first megabyte whatever a BIOS put in its pointers. Internal to the
// gfx/display/vbe_*.cpp and vesa_*.cpp files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/registers.h"
#include "gfx/display/vesa.h"
#include "platform/vbe_blocks.h"

constexpr int VBE_INTERRUPT = 0x10;

// The controller block's signature as the BIOS answers, and the least
// VbeVersion of each generation the drivers ask for.
constexpr char VBE_SIGNATURE[4] = {'V', 'E', 'S', 'A'};
constexpr uint16_t VBE_1 = 0x0100;
constexpr uint16_t VBE_2 = 0x0200;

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

// The BIOS data at linear address `at` and how many bytes of it may be read
// there, or null past the first megabyte. A 2.0 BIOS may put its mode list
// or strings into the spare bytes of the controller block it fills; the
// transfer buffer that block came through is overwritten by every later
// call, so data inside it is read from the library's copy, VbeInfoBlock.
inline const uint8_t* VbeDataAt(uint32_t at, size_t* available)
{
    const uint32_t block = uint32_t{TRANSFER_BUFFER_SEGMENT} * 16;
    if (at >= block && at - block < sizeof VbeInfoBlock) {
        *available = sizeof VbeInfoBlock - (at - block);
        return reinterpret_cast<const uint8_t*>(&VbeInfoBlock) + (at - block);
    }
    if (at >= CONVENTIONAL_MEMORY_SIZE)
        return nullptr;
    *available = CONVENTIONAL_MEMORY_SIZE - at;
    return ConventionalMemory() + at;
}

// Copies `length` bytes of BIOS data from linear address `at`; false, with
// nothing copied, when they run past where they may be read.
inline bool ReadVbeData(uint32_t at, void* to, size_t length)
{
    size_t available = 0;
    const uint8_t* from = VbeDataAt(at, &available);
    if (!from || length > available)
        return false;
    std::memcpy(to, from, length);
    return true;
}

// The NUL-terminated string at real-mode address `pointer`, at most `limit`
// characters of it, into `text` (limit + 1 bytes); it ends early where the
// data may no longer be read.
inline void ReadVbeString(uint32_t pointer, char* text, size_t limit)
{
    size_t available = 0;
    const uint8_t* from = VbeDataAt(RealModeLinear(pointer), &available);
    size_t length = 0;
    while (from && length < limit && length < available && from[length] != 0) {
        text[length] = static_cast<char>(from[length]);
        ++length;
    }
    text[length] = '\0';
}
