// The memory of a guest host: the two files kelp passes on descriptors 3
// (the common memory) and 4 (the extension's own), each block mapped at its
// guest address (extformat/guest_layout.h), the control page at
// GUEST_CONTROL_ADDRESS above 4 GiB, and the 64 KiB of zeros after the ROM,
// which are this host's own: a guest may write them (a tile stored across
// the ROM's end), and they read as zeros again from the next call on.
//
// Implemented in guest/guest_memory.cpp.
#pragma once
#include <cstdint>

#include "extformat/guest_control.h"

constexpr int GUEST_COMMON_DESCRIPTOR = 3;
constexpr int GUEST_OWN_DESCRIPTOR = 4;

inline GuestControl* TheControl()
{
    return reinterpret_cast<GuestControl*>(static_cast<uintptr_t>(GUEST_CONTROL_ADDRESS));
}

// Maps the control page of the extension's own memory; false when the
// descriptors do not hold kelp's memory for this host.
bool MapGuestControl();
// Maps every block the setup names at its guest address; false when one
// cannot be had.
bool MapGuestMemory(const GuestSetup& setup);
// Whether nothing but the guest's blocks lies below 4 GiB: the host's code,
// data, stacks and libraries all lie above, out of the guest's reach.
bool OnlyGuestMemoryBelow4GiB();

// The zeros after the ROM, for the system call filter: where they lie and
// how long they are (0 without a ROM).
uint64_t RomApronAddress();
uint32_t RomApronSize();
// From the fault handler: whether `address` is a write into the zeros after
// the ROM, which are then writable until the call ends. Makes no call but
// mprotect, on them alone.
bool TakeRomApronWrite(uint64_t address);
// After a call: the bytes after the ROM read as zeros again.
void ResetRomApron();
