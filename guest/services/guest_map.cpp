#include "guest/services/guest_map.h"

#include <cstring>

#include "extformat/little_endian.h"
#include "guest/services/guest_heap.h"

namespace {

GuestRegion Blocks[GUEST_BLOCKS];

// The block of the layout that holds `address`, or null.
const GuestRegion* FindBlock(uint32_t address)
{
    for (const GuestRegion& block : Blocks)
        if (block.size && address >= block.guest && uint64_t{address} < uint64_t{block.guest} + block.size)
            return &block;
    return nullptr;
}

}  // namespace

void SetGuestMap(const GuestSetup& setup)
{
    for (int name = 0; name < GUEST_BLOCKS; ++name)
        Blocks[name] = GuestSetupBlock(static_cast<GuestBlockName>(name), setup);
}

const GuestRegion& GuestMapBlock(GuestBlockName name)
{
    return Blocks[name];
}

uint8_t* GuestBytesToBlockEnd(uint32_t address, uint32_t access, uint32_t* room)
{
    const GuestRegion* block = FindBlock(address);
    if (!block || (block->access & access) != access)
        return nullptr;
    uint32_t base = block->guest;
    uint32_t size = block->size;
    // The heap region is the allocator's: only what a block of it covers.
    if (block == &Blocks[GUEST_BLOCK_HEAP] && !FindGuestHeapBlock(address, &base, &size))
        return nullptr;
    *room = base + size - address;
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

uint8_t* GuestBytes(uint32_t address, uint32_t length, uint32_t access)
{
    uint32_t room = 0;
    uint8_t* bytes = GuestBytesToBlockEnd(address, access, &room);
    return bytes && length <= room ? bytes : nullptr;
}

const char* GuestText(uint32_t address, uint32_t* length)
{
    uint32_t room = 0;
    const char* text = reinterpret_cast<const char*>(GuestBytesToBlockEnd(address, GUEST_READ, &room));
    // Past the block's end nothing is readable, so a text must end inside it.
    const void* end = text ? std::memchr(text, 0, room) : nullptr;
    if (!end)
        return nullptr;
    *length = static_cast<uint32_t>(static_cast<const char*>(end) - text);
    return text;
}

bool ReadGuestWord(uint32_t address, uint32_t* value)
{
    const uint8_t* bytes = GuestBytes(address, 4, GUEST_READ);
    if (!bytes)
        return false;
    *value = ReadLittle32(bytes);
    return true;
}

void (*OnGuestBytesChanged)(uint32_t, uint32_t) = nullptr;

void GuestBytesChanged(uint32_t address, uint32_t length)
{
    if (OnGuestBytesChanged && length)
        OnGuestBytesChanged(address, length);
}
