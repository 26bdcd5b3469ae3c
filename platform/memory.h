// The runtime's allocator. Every allocation of the library and the editor goes
// through these three calls, so a test can make the Nth call fail and reach
// each "not enough memory" path.
#pragma once
#include <cstddef>

// malloc, realloc and free; AllocateMemory(0) returns a valid block.
void* AllocateMemory(size_t size);
void* ResizeMemory(void* block, size_t size);
void FreeMemory(void* block);

// Test control: the `n`th allocating call from now (1 = the next) fails and
// returns null; later calls succeed again. 0 turns failure off. With
// `everyAfter`, that call and every later one fail until this is called again.
void FailAllocationAt(long n, bool everyAfter = false);
// Allocating calls (AllocateMemory and ResizeMemory) made since the last reset.
long AllocationCalls();
// Blocks handed out and not yet freed.
long LiveAllocations();
void ResetAllocator();
