/*
 * Wraps the C heap calls with two shared counters: a countdown to one forced failure and a tally
 * of live blocks.
 */
#include "builder/builder_memory.h"

#include <cstdlib>

namespace {

long FailAt = 0;
long Live = 0;

// Counts the call down and says whether it is the one that must fail.
bool NextCallFails()
{
    if (FailAt == 0)
        return false;
    // From 2, one call passes, the next reaches 0 and fails, and later ones pass.
    return --FailAt == 0;
}

}  // namespace

void* AllocateBuilderMemory(size_t size)
{
    if (NextCallFails())
        return nullptr;
    // calloc may return null for 0 bytes, which would look like failure.
    void* block = std::calloc(size ? size : 1, 1);
    if (block)
        ++Live;
    return block;
}

void* ResizeBuilderMemory(void* block, size_t size)
{
    if (NextCallFails())
        return nullptr;
    void* moved = std::realloc(block, size ? size : 1);
    // Resizing an existing block leaves the tally alone.
    if (moved && !block)
        ++Live;
    return moved;
}

void FreeBuilderMemory(void* block)
{
    if (!block)
        return;
    --Live;
    std::free(block);
}

void FailBuilderAllocationAt(long n)
{
    FailAt = n;
}

long BuilderBlocksInUse()
{
    return Live;
}
