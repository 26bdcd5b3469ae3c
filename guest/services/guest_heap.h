// The guest heap behind alloc, resize and release: one region of the
// extension's own memory (GUEST_HEAP, 256 MiB), cut into blocks by a buddy
// allocator. Blocks are powers of two from 32 bytes up, each aligned to its
// size; a free block is on the free list of its size and merges with its
// free buddy. Every operation looks at one list or block per size, so it
// costs the same however many blocks are live.
//
// What the allocator knows of its blocks lives in the host's own memory,
// above 4 GiB: nothing the guest writes can mislead it. The guest's bytes
// alone lie in the region. Each block remembers the size asked for, which
// is what the services let a guest address reach.
//
// Blocks are given from the region's low end up, and the region is open to
// the guest only as far as they have reached (in steps of a megabyte):
// above that, a wild pointer faults as anywhere outside the guest's memory.
//
// Implemented in guest/services/guest_heap.cpp.
#pragma once
#include <cstdint>

// Reserves the allocator's records (in the host's memory, mapped before the
// sandbox forbids it). False when they cannot be had.
bool OpenGuestHeap();
// The engine's part in opening more of the region, from `from` to `to`
// bytes past GUEST_HEAP (the host's mapping is opened already); null when
// the engine needs none. False when it cannot.
extern bool (*OnGuestHeapGrown)(uint32_t from, uint32_t to);
// The guest address of a new block of `size` bytes, zeroed, or 0 when the
// heap holds no free block that large.
uint32_t AllocateGuestBlock(uint32_t size);
// Whether `address` is the first byte of a live block.
bool IsGuestHeapBlock(uint32_t address);
// The live block that holds `address`: its first byte and the size asked
// for. False when none does (a free block, or past the size asked for).
bool FindGuestHeapBlock(uint32_t address, uint32_t* base, uint32_t* size);
// Frees the block at `address`, one IsGuestHeapBlock names.
void ReleaseGuestBlock(uint32_t address);
