/*
 * Keeps the set of guest addresses where heap blocks begin, while the guest map holds each block's
 * size and host pointer, so allocating and releasing must update both.
 */
#include "editor/extensions/guest_heap.h"

#include <set>

#include "editor/extensions/guest_map.h"

namespace {

std::set<uint32_t> HeapBlocks;

}  // namespace

uint32_t AllocateGuestBlock(uint32_t size)
{
    const uint32_t base = FindGuestSpace(size);
    if (!base)
        return 0;
    uint8_t* host = AllocateGuestMemory(size);
    if (!host)
        return 0;
    if (!MapGuestBlock(base, host, size, GUEST_READ | GUEST_WRITE | GUEST_EXECUTE, true)) {
        FreeGuestMemory(host);
        return 0;
    }
    HeapBlocks.insert(base);
    return base;
}

bool IsGuestHeapBlock(uint32_t address)
{
    return HeapBlocks.count(address) != 0;
}

void ReleaseGuestBlock(uint32_t address)
{
    // Erasing first makes an address that starts no heap block a harmless no-op.
    if (!HeapBlocks.erase(address))
        return;
    // The host pointer lives in the map entry, so it is fetched before unmapping erases that
    // entry.
    const GuestBlock* block = GuestBlockAt(address);
    uint8_t* host = block ? block->host : nullptr;
    UnmapGuestBlock(address);
    FreeGuestMemory(host);
}

void ReleaseGuestHeap()
{
    while (!HeapBlocks.empty())
        ReleaseGuestBlock(*HeapBlocks.begin());
}

void AbandonGuestHeap()
{
    for (uint32_t address : HeapBlocks) {
        const GuestBlock* block = GuestBlockAt(address);
        if (block)
            FreeGuestMemory(block->host);
    }
    HeapBlocks.clear();
}
