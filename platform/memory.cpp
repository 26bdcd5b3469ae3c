/*
 * Wraps malloc, realloc and free with a countdown to a forced failure and a count of blocks still
 * held.
 */
#include "platform/memory.h"

#include <cstdlib>

namespace {

long Calls = 0;
long FailAt = 0;
bool FailEveryAfter = false;
long Live = 0;

// Counts the call and says whether it is the one that must fail.
bool NextCallFails()
{
    ++Calls;
    if (FailAt == 0)
        return false;
    // With n = 3 two calls bring FailAt down to 1 and the third fails; leaving it at 1 fails every
    // later call too.
    if (FailAt == 1) {
        if (!FailEveryAfter)
            FailAt = 0;
        return true;
    }
    --FailAt;
    return false;
}

}  // namespace

void* AllocateMemory(size_t size)
{
    if (NextCallFails())
        return nullptr;
    void* block = std::malloc(size ? size : 1);
    if (block)
        ++Live;
    return block;
}

void* ResizeMemory(void* block, size_t size)
{
    if (NextCallFails())
        return nullptr;
    void* moved = std::realloc(block, size ? size : 1);
    // A resized block is already in Live; only one made from null is new.
    if (moved && !block)
        ++Live;
    return moved;
}

void FreeMemory(void* block)
{
    if (!block)
        return;
    --Live;
    std::free(block);
}

void FailAllocationAt(long n, bool everyAfter)
{
    FailAt = n;
    FailEveryAfter = everyAfter;
}

long AllocationCalls() { return Calls; }
long LiveAllocations() { return Live; }

void ResetAllocator()
{
    // Live is kept, as blocks handed out before the reset may be freed after it.
    Calls = 0;
    FailAt = 0;
    FailEveryAfter = false;
}
