/*
 * Plays the DPMI host with tables in ordinary memory: descriptors, counted locks, real-mode
 * callbacks and physical mappings. The calls record what the program asks for and answer from
 * those records; locking pins no pages and a descriptor's base and limit are only stored. A
 * physical address can be mapped only inside a region published beforehand. The query functions
 * read the same tables, and ResetDpmiHost puts them all back to their first state.
 */
#include "platform/dpmi.h"

#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

// Selectors are indices into the descriptor table scaled by 8, with the
// requested privilege level 3 of a DPMI client, as hosts hand them out.
constexpr int DESCRIPTOR_COUNT = 256;
// Descriptors 0 and 1 are the program's code and data segments and are never handed out.
constexpr int FIRST_FREE_DESCRIPTOR = 2;

struct Descriptor {
    bool used = false;
    LinearAddress base = 0;
    uint32_t limit = 0;
};

using DescriptorTable = std::array<Descriptor, DESCRIPTOR_COUNT>;

// The program's code and data segments, base 0 and the whole address space.
constexpr DescriptorTable PowerOnDescriptors()
{
    DescriptorTable table{};
    table[0] = {true, 0, 0xFFFFFFFF};
    table[1] = {true, 0, 0xFFFFFFFF};
    return table;
}

// Constant-initialised, so the program's segments exist before any static
// initialiser runs (the library starts itself before main and locks through
// the data segment's base).
constinit DescriptorTable Descriptors = PowerOnDescriptors();
// Held on the heap and never destroyed: exit handlers unlock after static
// destructors may have run.
using LockTable = std::map<std::pair<LinearAddress, size_t>, int>;
LockTable& Locks()
{
    static LockTable* table = new LockTable;
    return *table;
}
bool DescriptorsFail = false;
bool LocksFail = false;

struct Callback {
    RealModeCallbackProc proc = nullptr;
    Registers* regs = nullptr;
};
// Callbacks live in segment CALLBACK_SEGMENT, one per 16-byte slot.
constexpr uint16_t CALLBACK_SEGMENT = 0xF000;
// A slot is free while its `proc` is null.
constexpr int CALLBACK_COUNT = 16;
std::array<Callback, CALLBACK_COUNT> Callbacks;

struct PhysicalRegion {
    uint32_t physical;
    uint8_t* memory;
    uint32_t size;
};
// On the heap for the same reason as the lock table. A region holds only a pointer, so its
// publisher must keep the memory alive while it is in use.
std::vector<PhysicalRegion>& PhysicalRegions()
{
    static auto* regions = new std::vector<PhysicalRegion>;
    return *regions;
}

struct PhysicalMapping {
    LinearAddress linear;
    uint32_t size;
};
std::vector<PhysicalMapping>& PhysicalMappings()
{
    static auto* mappings = new std::vector<PhysicalMapping>;
    return *mappings;
}

uint8_t Conventional[CONVENTIONAL_MEMORY_SIZE];

// The low bits are 7: privilege level 3 plus 4 for the local descriptor table. Index 0 gives 7, 1
// gives 15 and 2 gives 23.
uint16_t SelectorOf(int index)
{
    return static_cast<uint16_t>(index * 8 + 7);
}

// Undoes SelectorOf: 23 has low bits 7 and 23 / 8 = 2. Other low bits are refused, so the null
// selector 0 does not reach descriptor 0.
Descriptor* Find(uint16_t selector)
{
    int index = selector / 8;
    if ((selector & 7) != 7 || index >= DESCRIPTOR_COUNT || !Descriptors[index].used)
        return nullptr;
    return &Descriptors[index];
}

}  // namespace

uint16_t CodeSelector() { return SelectorOf(0); }
uint16_t DataSelector() { return SelectorOf(1); }

// Takes the first run of `count` free neighbours and gives the selector of its first; the others
// follow in steps of 8. With 2 and 4 in use, a request for two gets 5 and 6, selector 47. The
// result is an int so that -1 differs from every selector.
int AllocateDescriptors(int count)
{
    if (DescriptorsFail || count < 1)
        return -1;
    for (int first = FIRST_FREE_DESCRIPTOR; first + count <= DESCRIPTOR_COUNT; ++first) {
        int run = 0;
        while (run < count && !Descriptors[first + run].used)
            ++run;
        if (run < count)
            continue;
        // New descriptors have base 0 and limit 0 until the caller sets them.
        for (int i = 0; i < count; ++i)
            Descriptors[first + i] = {true, 0, 0};
        return SelectorOf(first);
    }
    return -1;
}

// Frees one descriptor only; a run allocated together is freed one selector at a time. The
// program's own two segments are refused.
int FreeDescriptor(uint16_t selector)
{
    Descriptor* descriptor = Find(selector);
    if (!descriptor || selector == CodeSelector() || selector == DataSelector())
        return -1;
    *descriptor = {};
    return 0;
}

int GetSegmentBase(uint16_t selector, LinearAddress* base)
{
    Descriptor* descriptor = Find(selector);
    if (!descriptor)
        return -1;
    *base = descriptor->base;
    return 0;
}

int SetSegmentBase(uint16_t selector, LinearAddress base)
{
    Descriptor* descriptor = Find(selector);
    if (!descriptor)
        return -1;
    descriptor->base = base;
    return 0;
}

int SetSegmentLimit(uint16_t selector, uint32_t limit)
{
    Descriptor* descriptor = Find(selector);
    if (!descriptor)
        return -1;
    descriptor->limit = limit;
    return 0;
}

uint32_t SegmentLimit(uint16_t selector)
{
    Descriptor* descriptor = Find(selector);
    // An unknown selector gives 0, which looks the same as a limit of 0.
    return descriptor ? descriptor->limit : 0;
}

int DescriptorsInUse()
{
    // Counts the program's two segments as well, so the result is 2 at the start.
    int count = 0;
    for (const Descriptor& descriptor : Descriptors)
        count += descriptor.used;
    return count;
}

// Locks of the same start and length are counted, so two locks need two unlocks.
int LockLinearRegion(LinearAddress start, size_t length)
{
    if (LocksFail)
        return -1;
    ++Locks()[{start, length}];
    return 0;
}

int UnlockLinearRegion(LinearAddress start, size_t length)
{
    if (LocksFail)
        return -1;
    // The start and length must be exactly those of the lock; part of a locked region cannot be
    // unlocked.
    auto found = Locks().find({start, length});
    if (found == Locks().end())
        return -1;
    // An entry goes with its last lock, so the table holds only ranges still locked.
    if (--found->second == 0)
        Locks().erase(found);
    return 0;
}

int LockCount(LinearAddress start, size_t length)
{
    auto found = Locks().find({start, length});
    return found == Locks().end() ? 0 : found->second;
}

int TotalLocks()
{
    int total = 0;
    for (const auto& [range, count] : Locks())
        total += count;
    return total;
}

// Counts the locks that each contain the whole region. A lock of 100 bytes at 1000 covers 40 bytes
// at 1050, which end at 1090, but not 60, which end at 1110. Two adjoining locks do not add up to
// cover a region across both.
int LocksCovering(LinearAddress start, size_t length)
{
    int total = 0;
    for (const auto& [range, count] : Locks())
        if (range.first <= start && start + length <= range.first + range.second)
            total += count;
    return total;
}

// The address encodes the slot: slot 3 becomes F000:0030. Gives -1 when all the slots are taken.
int AllocateRealModeCallback(RealModeCallbackProc proc, Registers* regs,
                             uint16_t* segment, uint16_t* offset)
{
    for (int slot = 0; slot < CALLBACK_COUNT; ++slot) {
        if (Callbacks[slot].proc)
            continue;
        Callbacks[slot] = {proc, regs};
        *segment = CALLBACK_SEGMENT;
        *offset = static_cast<uint16_t>(slot * 16);
        return 0;
    }
    return -1;
}

int FreeRealModeCallback(uint16_t segment, uint16_t offset)
{
    int slot = offset / 16;
    // Only the exact start of a slot in use is accepted, so an offset inside a slot or a second
    // free gives -1.
    if (segment != CALLBACK_SEGMENT || offset % 16 || slot >= CALLBACK_COUNT || !Callbacks[slot].proc)
        return -1;
    Callbacks[slot] = {};
    return 0;
}

// With a register block from the allocation, the values are copied there and the callback works on
// that block, where its owner can read the changes. Without one it works on a temporary copy. The
// caller's `regs` stay as they were.
bool CallRealModeCallback(uint16_t segment, uint16_t offset, const Registers& regs)
{
    int slot = offset / 16;
    if (segment != CALLBACK_SEGMENT || offset % 16 || slot >= CALLBACK_COUNT || !Callbacks[slot].proc)
        return false;
    Callback& callback = Callbacks[slot];
    if (callback.regs) {
        *callback.regs = regs;
        callback.proc(*callback.regs);
    } else {
        Registers copy = regs;
        callback.proc(copy);
    }
    return true;
}

void PublishPhysicalMemory(uint32_t physical, uint8_t* memory, uint32_t size)
{
    // Publishing the same start again replaces the region instead of adding a second; mappings
    // made earlier keep their old addresses.
    for (PhysicalRegion& region : PhysicalRegions()) {
        if (region.physical == physical) {
            region = {physical, memory, size};
            return;
        }
    }
    PhysicalRegions().push_back({physical, memory, size});
}

void WithdrawPhysicalMemory(uint32_t physical)
{
    std::erase_if(PhysicalRegions(), [physical](const PhysicalRegion& region) { return region.physical == physical; });
}

int MapPhysicalAddress(uint32_t physical, uint32_t size, LinearAddress* linear)
{
    if (size == 0)
        return -1;
    for (const PhysicalRegion& region : PhysicalRegions()) {
        // Subtracts instead of adding, since `physical + size` could wrap in 32 bits; the size
        // test has to come first to keep `region.size - size` from wrapping. In a region of 1000h
        // bytes, 800h bytes at offset 800h fit, and 801h do not.
        if (physical >= region.physical && size <= region.size &&
            physical - region.physical <= region.size - size) {
            *linear = reinterpret_cast<LinearAddress>(region.memory + (physical - region.physical));
            // Each mapping gets its own record, so a range mapped twice has to be unmapped twice.
            PhysicalMappings().push_back({*linear, size});
            return 0;
        }
    }
    return -1;
}

int UnmapPhysicalAddress(LinearAddress linear)
{
    // The address must be the one the mapping gave, not one inside it; a single record is removed.
    std::vector<PhysicalMapping>& mappings = PhysicalMappings();
    for (auto mapping = mappings.begin(); mapping != mappings.end(); ++mapping) {
        if (mapping->linear == linear) {
            mappings.erase(mapping);
            return 0;
        }
    }
    return -1;
}

bool PhysicalMappingCovers(LinearAddress start, size_t length)
{
    // One mapping must hold the whole range. The differences are taken after their order is
    // checked, so none of them wraps.
    for (const PhysicalMapping& mapping : PhysicalMappings())
        if (start >= mapping.linear && length <= mapping.size && start - mapping.linear <= mapping.size - length)
            return true;
    return false;
}

int PhysicalMappingsInUse()
{
    return static_cast<int>(PhysicalMappings().size());
}

uint8_t* ConventionalMemory()
{
    return Conventional;
}

// While set, new allocations fail; descriptors already given out still work and can be freed.
void FailDescriptorAllocation(bool fail) { DescriptorsFail = fail; }
// While set, locking and unlocking both fail and the counts stay as they are.
void FailLockCalls(bool fail) { LocksFail = fail; }

// Selectors, callback addresses and locks from before are no longer known afterwards, except the
// program's two segments. The memory of published regions is forgotten, not freed.
void ResetDpmiHost()
{
    Descriptors = PowerOnDescriptors();
    Locks().clear();
    DescriptorsFail = false;
    LocksFail = false;
    Callbacks.fill({});
    PhysicalRegions().clear();
    PhysicalMappings().clear();
    std::memset(Conventional, 0, sizeof Conventional);
}
