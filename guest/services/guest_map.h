// The guest's memory as the host services check it: the blocks of the
// layout (extformat/guest_layout.h) that this host maps, and the heap's
// blocks. The host maps every block at its guest address, so the host
// bytes of a guest address are at that very address; every address and
// length a service is given is checked here before any byte behind it is
// touched.
//
// Implemented in guest/services/guest_map.cpp.
#pragma once
#include <cstdint>

#include "extformat/guest_control.h"

// The blocks this host maps, as kelp's setup names them. Called once at
// set-up, before any service runs.
void SetGuestMap(const GuestSetup& setup);
// The block `name` as set, of size 0 when this host does not map it.
const GuestRegion& GuestMapBlock(GuestBlockName name);

// The host bytes from `address` to the end of its block, and in `room` how
// many there are (at least one), when the block grants `access`; null
// otherwise. In the heap the block is the one alloc gave.
uint8_t* GuestBytesToBlockEnd(uint32_t address, uint32_t access, uint32_t* room);
// The host bytes of [address, address + length) when they lie in one block
// that grants `access`; null otherwise. A length of 0 needs only a valid
// address.
uint8_t* GuestBytes(uint32_t address, uint32_t length, uint32_t access);
// The zero-terminated text at `address`, readable up to its terminator
// inside one block; null when it runs off the block first. `length` gets
// the characters before the terminator.
const char* GuestText(uint32_t address, uint32_t* length);
// Reads a 32-bit little-endian word; false when it is not readable.
bool ReadGuestWord(uint32_t address, uint32_t* value);

// Tells the engine that a service changed guest bytes: the emulator keeps
// what it translated of code, and must forget what changed.
void GuestBytesChanged(uint32_t address, uint32_t length);
// The engine's routine behind GuestBytesChanged; null when it needs none.
extern void (*OnGuestBytesChanged)(uint32_t address, uint32_t length);
