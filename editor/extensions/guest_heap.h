// Guest heap blocks, behind the alloc, resize and release services: each
// block is host memory of its own, mapped at a free stretch of guest
// addresses with an unmapped page after it. The services check their
// pointers against this list: only a block's first byte may be released.
//
// Implemented in editor/extensions/guest_heap.cpp.
#pragma once
#include <cstdint>

// The guest address of a new zeroed block of `size` bytes, or 0 when no
// host memory or no guest addresses are left.
uint32_t AllocateGuestBlock(uint32_t size);
// Whether `address` is the first byte of a heap block.
bool IsGuestHeapBlock(uint32_t address);
// Unmaps and frees the heap block at `address` (one IsGuestHeapBlock names).
void ReleaseGuestBlock(uint32_t address);
// Releases every heap block.
void ReleaseGuestHeap();
// Frees every heap block's memory without telling the engine: for the end
// of the program from inside a call, when the guest never runs again.
void AbandonGuestHeap();
