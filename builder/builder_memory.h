// plinker's allocator. plinker links nothing of kelp, so it keeps its own
// three calls over the C library's; like the library's allocator they can be
// told to fail, so tests reach every "out of memory" path of the reader.
#pragma once
#include <cstddef>

// A block of `size` zero bytes (a valid block for 0), or null.
void* AllocateBuilderMemory(size_t size);
// realloc: the contents are kept up to the smaller size; null on failure,
// and then `block` is untouched.
void* ResizeBuilderMemory(void* block, size_t size);
// Ignores null.
void FreeBuilderMemory(void* block);

// Test control: the `n`th allocating call from now (1 = the next) fails; 0
// turns failure off.
void FailBuilderAllocationAt(long n);
// Blocks handed out and not yet freed.
long BuilderBlocksInUse();
