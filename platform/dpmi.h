// The DPMI host of the substitute PC: descriptors, segment bases, locked
// regions, real-mode callbacks and conventional memory.
//
// Linear addresses are host addresses: the program's code and data segments
// have base 0, so a pointer converted to uintptr_t is its linear address.
// Locks are counted per (start, length) range, so tests can check that every
// install is balanced by its removal.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/registers.h"

using LinearAddress = uintptr_t;

// Selectors of the program's own code and data segments (base 0).
uint16_t CodeSelector();
uint16_t DataSelector();

// 0000h: allocates `count` consecutive descriptors; the first selector, or -1.
int AllocateDescriptors(int count);
// 0001h: 0, or -1 for a selector that is not allocated.
int FreeDescriptor(uint16_t selector);
// 0006h, 0007h, 0008h: 0, or -1 for a selector that is not allocated.
int GetSegmentBase(uint16_t selector, LinearAddress* base);
int SetSegmentBase(uint16_t selector, LinearAddress base);
int SetSegmentLimit(uint16_t selector, uint32_t limit);
uint32_t SegmentLimit(uint16_t selector);
int DescriptorsInUse();

// 0600h and 0601h: 0 on success, -1 on failure (unlocking a range that holds no
// lock fails and changes nothing).
int LockLinearRegion(LinearAddress start, size_t length);
int UnlockLinearRegion(LinearAddress start, size_t length);
// How many locks the range (exactly this start and length) holds, and in all.
int LockCount(LinearAddress start, size_t length);
int TotalLocks();
// How many locks hold a range that covers all of [start, start + length).
int LocksCovering(LinearAddress start, size_t length);

// 0303h and 0304h: a real-mode callback address that runs `proc` with the
// register block the caller's real-mode code left, copied into `regs`.
using RealModeCallbackProc = void (*)(Registers& regs);
int AllocateRealModeCallback(RealModeCallbackProc proc, Registers* regs,
                             uint16_t* segment, uint16_t* offset);
int FreeRealModeCallback(uint16_t segment, uint16_t offset);
// For device models: real-mode code calls the callback at segment:offset with
// `regs`. Returns false when no callback is allocated there.
bool CallRealModeCallback(uint16_t segment, uint16_t offset, const Registers& regs);

// 0800h and 0801h: maps `size` bytes of physical memory and gives its linear
// address; 0, or -1 when nothing is published there (or `size` is 0). Each
// mapping lasts until it is unmapped by the linear address it gave (-1 for
// an address that no mapping gave). Device models publish what lives at a
// physical address with PublishPhysicalMemory (the linear frame buffer, for
// one) and take it back with WithdrawPhysicalMemory; mappings already made
// stay.
int MapPhysicalAddress(uint32_t physical, uint32_t size, LinearAddress* linear);
int UnmapPhysicalAddress(LinearAddress linear);
void PublishPhysicalMemory(uint32_t physical, uint8_t* memory, uint32_t size);
void WithdrawPhysicalMemory(uint32_t physical);
// Whether one live mapping covers all of [start, start + length); for the
// device models, whose memory a program reaches only while it is mapped.
bool PhysicalMappingCovers(LinearAddress start, size_t length);
int PhysicalMappingsInUse();

// The first megabyte: the BIOS models keep their blocks here, and real-mode
// calls pass data through the transfer buffer.
constexpr uint32_t CONVENTIONAL_MEMORY_SIZE = 0x100000;
uint8_t* ConventionalMemory();
constexpr uint16_t TRANSFER_BUFFER_SEGMENT = 0x9000;
constexpr uint32_t TRANSFER_BUFFER_SIZE = 0x4000;

// Test controls: make the next descriptor allocations or lock calls fail.
void FailDescriptorAllocation(bool fail);
void FailLockCalls(bool fail);

// Power-on state: no descriptors but the program's two, no locks, no callbacks,
// nothing published or mapped, conventional memory zeroed.
void ResetDpmiHost();
