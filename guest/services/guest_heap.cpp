#include "guest/services/guest_heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "extformat/guest_layout.h"

namespace {

constexpr int MIN_ORDER = 5;   // 32-byte blocks at the least
constexpr int MAX_ORDER = 28;  // the whole heap
static_assert(GUEST_HEAP_SIZE == 1u << MAX_ORDER);
constexpr uint32_t GRANULES = GUEST_HEAP_SIZE >> MIN_ORDER;
constexpr uint32_t NONE = 0xFFFFFFFF;

// A block's first granule holds its state; every other granule holds 0.
constexpr uint8_t BLOCK_FREE = 0x40;
constexpr uint8_t BLOCK_LIVE = 0x80;
constexpr uint8_t BLOCK_ORDER = 0x1F;

// Indexed by granule, the heap's 32-byte steps. Untouched pages of it cost
// no memory.
struct HeapRecords {
    uint8_t state[GRANULES];
    uint32_t link[GRANULES];      // live: the size asked for; free: the next free block of its order
    uint32_t previous[GRANULES];  // free: the one before it
};

HeapRecords* Records = nullptr;
uint32_t FreeHead[MAX_ORDER + 1];
uint32_t Extent = 0;
constexpr uint32_t EXTENT_STEP = 1u << 20;

constexpr uint32_t Granules(int order)
{
    return 1u << (order - MIN_ORDER);
}

uint8_t* HostBytes(uint32_t granule)
{
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(GUEST_HEAP + (granule << MIN_ORDER)));
}

// The order of the smallest block that holds `size` bytes; 0 when none does.
int OrderFor(uint32_t size)
{
    for (int order = MIN_ORDER; order <= MAX_ORDER; ++order)
        if (size <= (1u << order))
            return order;
    return 0;
}

void Push(uint32_t granule, int order)
{
    HeapRecords& r = *Records;
    r.state[granule] = static_cast<uint8_t>(BLOCK_FREE | order);
    r.link[granule] = FreeHead[order];
    r.previous[granule] = NONE;
    if (FreeHead[order] != NONE)
        r.previous[FreeHead[order]] = granule;
    FreeHead[order] = granule;
}

void Unlink(uint32_t granule, int order)
{
    HeapRecords& r = *Records;
    const uint32_t next = r.link[granule];
    const uint32_t previous = r.previous[granule];
    if (previous != NONE)
        r.link[previous] = next;
    else
        FreeHead[order] = next;
    if (next != NONE)
        r.previous[next] = previous;
    r.state[granule] = 0;
}

bool InHeap(uint32_t address)
{
    return address >= GUEST_HEAP && address - GUEST_HEAP < GUEST_HEAP_SIZE;
}

// Opens the region to the guest as far as `end` reaches.
bool Reach(uint32_t end)
{
    if (end <= Extent)
        return true;
    const uint32_t to = std::min(GUEST_HEAP_SIZE, (end + EXTENT_STEP - 1) / EXTENT_STEP * EXTENT_STEP);
    void* heap = reinterpret_cast<void*>(static_cast<uintptr_t>(GUEST_HEAP));
    if (mprotect(heap, to, PROT_READ | PROT_WRITE | PROT_EXEC) != 0)
        return false;
    if (OnGuestHeapGrown && !OnGuestHeapGrown(Extent, to))
        return false;
    Extent = to;
    return true;
}

}  // namespace

bool (*OnGuestHeapGrown)(uint32_t, uint32_t) = nullptr;

bool OpenGuestHeap()
{
    void* records = mmap(nullptr, sizeof(HeapRecords), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (records == MAP_FAILED)
        return false;
    Records = static_cast<HeapRecords*>(records);
    for (uint32_t& head : FreeHead)
        head = NONE;
    Push(0, MAX_ORDER);
    return true;
}

uint32_t AllocateGuestBlock(uint32_t size)
{
    const int order = OrderFor(size);
    if (!order || !Records)
        return 0;
    int found = order;
    while (found <= MAX_ORDER && FreeHead[found] == NONE)
        ++found;
    if (found > MAX_ORDER)
        return 0;
    const uint32_t granule = FreeHead[found];
    if (!Reach((granule << MIN_ORDER) + (1u << order)))
        return 0;
    Unlink(granule, found);
    // The upper halves go back as free blocks until the size fits.
    while (found > order) {
        --found;
        Push(granule + Granules(found), found);
    }
    Records->state[granule] = static_cast<uint8_t>(BLOCK_LIVE | order);
    Records->link[granule] = size;
    std::memset(HostBytes(granule), 0, size);
    return GUEST_HEAP + (granule << MIN_ORDER);
}

bool IsGuestHeapBlock(uint32_t address)
{
    if (!Records || !InHeap(address) || (address - GUEST_HEAP) % (1u << MIN_ORDER) != 0)
        return false;
    return (Records->state[(address - GUEST_HEAP) >> MIN_ORDER] & BLOCK_LIVE) != 0;
}

bool FindGuestHeapBlock(uint32_t address, uint32_t* base, uint32_t* size)
{
    if (!Records || !InHeap(address))
        return false;
    const uint32_t granule = (address - GUEST_HEAP) >> MIN_ORDER;
    // Blocks are aligned to their size: the one holding the granule starts
    // where the granule is rounded down to its order.
    for (int order = MIN_ORDER; order <= MAX_ORDER; ++order) {
        const uint32_t first = granule & ~(Granules(order) - 1);
        const uint8_t state = Records->state[first];
        if (!state || (state & BLOCK_ORDER) != order)
            continue;
        const uint32_t start = GUEST_HEAP + (first << MIN_ORDER);
        if (!(state & BLOCK_LIVE) || address - start >= Records->link[first])
            return false;
        *base = start;
        *size = Records->link[first];
        return true;
    }
    return false;
}

void ReleaseGuestBlock(uint32_t address)
{
    if (!IsGuestHeapBlock(address))
        return;
    uint32_t granule = (address - GUEST_HEAP) >> MIN_ORDER;
    int order = Records->state[granule] & BLOCK_ORDER;
    Records->state[granule] = 0;
    while (order < MAX_ORDER) {
        const uint32_t buddy = granule ^ Granules(order);
        if (Records->state[buddy] != (BLOCK_FREE | order))
            break;
        Unlink(buddy, order);
        granule &= buddy;
        ++order;
    }
    Push(granule, order);
}
