#include "editor/extensions/guest_map.h"

#include <unicorn/unicorn.h>

#include <cstring>
#include <map>

#include "extformat/little_endian.h"
#include "platform/memory.h"

namespace {

// A mapped block and how the engine shows it: `direct` bytes of whole
// pages straight from the host memory, then (for a block the editor owns)
// `tail` bytes of callbacks over the rest of the block and the apron.
struct Mapping {
    GuestBlock block;
    uint32_t direct;
    uint32_t tail;
    uint8_t* tailHost;   // the host bytes the callbacks reach
    uint32_t tailValid;  // how many of them there are; the rest reads as 0
};

uc_engine* Engine = nullptr;
std::map<uint32_t, Mapping> Blocks;

constexpr uint64_t PagesFor(uint64_t size)
{
    return (size + GUEST_PAGE_SIZE - 1) / GUEST_PAGE_SIZE * GUEST_PAGE_SIZE;
}

uint32_t EngineRights(uint32_t access)
{
    return ((access & GUEST_READ) ? UC_PROT_READ : 0) | ((access & GUEST_WRITE) ? UC_PROT_WRITE : 0) |
           ((access & GUEST_EXECUTE) ? UC_PROT_EXEC : 0);
}

// The callbacks behind a partial page: bytes inside the block are the
// editor's, bytes past it read as 0 and ignore writes. Multi-byte accesses
// are little-endian, as the guest processor makes them.
uint64_t ReadTail(uc_engine*, uint64_t offset, unsigned size, void* data)
{
    const Mapping* mapping = static_cast<const Mapping*>(data);
    uint64_t value = 0;
    for (unsigned i = 0; i < size && i < 8; ++i) {
        const uint64_t at = offset + i;
        if (at < mapping->tailValid)
            value |= uint64_t{mapping->tailHost[at]} << (8 * i);
    }
    return value;
}

void WriteTail(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* data)
{
    const Mapping* mapping = static_cast<const Mapping*>(data);
    for (unsigned i = 0; i < size && i < 8; ++i) {
        const uint64_t at = offset + i;
        if (at < mapping->tailValid)
            mapping->tailHost[at] = static_cast<uint8_t>(value >> (8 * i));
    }
}

const Mapping* FindMapping(uint32_t address)
{
    auto after = Blocks.upper_bound(address);
    if (after == Blocks.begin())
        return nullptr;
    const Mapping& mapping = std::prev(after)->second;
    return uint64_t{address} < uint64_t{mapping.block.base} + mapping.block.size ? &mapping : nullptr;
}

// Shows the table entry `stored` in the engine; false (and nothing of it
// mapped) when the engine refuses. The callbacks read the entry, whose
// address never moves.
bool MapInEngine(Mapping* stored)
{
    if (!Engine)
        return false;
    const uint32_t base = stored->block.base;
    const uint32_t rights = EngineRights(stored->block.access);
    if (stored->direct && uc_mem_map_ptr(Engine, base, stored->direct, rights, stored->block.host) != UC_ERR_OK)
        return false;
    if (stored->tail &&
        uc_mmio_map(Engine, base + stored->direct, stored->tail, ReadTail, stored,
                    (stored->block.access & GUEST_WRITE) ? WriteTail : nullptr, stored) != UC_ERR_OK) {
        if (stored->direct)
            uc_mem_unmap(Engine, base, stored->direct);
        return false;
    }
    return true;
}

// Unmaps what the engine shows of `mapping`; the table entry stays.
void UnmapEngine(const Mapping& mapping)
{
    if (!Engine)
        return;
    const uint32_t base = mapping.block.base;
    if (mapping.direct)
        uc_mem_unmap(Engine, base, mapping.direct);
    if (mapping.tail)
        uc_mem_unmap(Engine, base + mapping.direct, mapping.tail);
    const uint64_t end = uint64_t{base} + mapping.direct + mapping.tail;
    if (end > base)
        uc_ctl_remove_cache(Engine, uint64_t{base}, end);
}

}  // namespace

void GuestMapOpen(uc_struct* engine)
{
    Engine = engine;
    Blocks.clear();
}

void GuestMapClear()
{
    Blocks.clear();
    Engine = nullptr;
}

bool GuestMapMoveTo(uc_struct* engine)
{
    Engine = engine;
    if (!engine)
        return false;
    for (auto& [base, mapping] : Blocks)
        if (!MapInEngine(&mapping)) {
            Engine = nullptr;
            return false;
        }
    return true;
}

uint64_t GuestPagesBytes(uint32_t size)
{
    return PagesFor(size ? size : 1);
}

uint8_t* AllocateGuestMemory(uint32_t size)
{
    const uint64_t bytes = GuestPagesBytes(size);
    auto* host = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(bytes)));
    if (host)
        std::memset(host, 0, static_cast<size_t>(bytes));
    return host;
}

void FreeGuestMemory(uint8_t* host)
{
    FreeMemory(host);
}

bool MapGuestBlock(uint32_t base, uint8_t* host, uint32_t size, uint32_t access, bool owned, uint32_t apron)
{
    Mapping mapping{};
    mapping.block = {base, size, host, access};
    if (owned) {
        mapping.direct = static_cast<uint32_t>(GuestPagesBytes(size));
    } else {
        mapping.direct = size / GUEST_PAGE_SIZE * GUEST_PAGE_SIZE;
        const uint64_t end = PagesFor(uint64_t{size} + apron);
        mapping.tail = static_cast<uint32_t>(end - mapping.direct);
        mapping.tailHost = host ? host + mapping.direct : nullptr;
        mapping.tailValid = size - mapping.direct;
    }
    auto [entry, added] = Blocks.emplace(base, mapping);
    if (!added)
        return false;
    const bool mapped = MapInEngine(&entry->second);
    if (!mapped)
        Blocks.erase(entry);
    return mapped;
}

bool MapGuestVariable(uint32_t base, int32_t* variable)
{
    // A whole page of callbacks over four bytes: the rest reads as 0.
    return MapGuestBlock(base, reinterpret_cast<uint8_t*>(variable), sizeof *variable, GUEST_READ | GUEST_WRITE,
                         false, GUEST_PAGE_SIZE - sizeof *variable);
}

void UnmapGuestBlock(uint32_t base)
{
    auto found = Blocks.find(base);
    if (found == Blocks.end())
        return;
    UnmapEngine(found->second);
    Blocks.erase(found);
}

uint32_t FindGuestSpace(uint32_t size)
{
    const uint64_t needed = GuestPagesBytes(size) + GUEST_PAGE_SIZE;  // and the unmapped page after it
    uint64_t candidate = GUEST_BLOCKS_BEGIN;
    for (auto at = Blocks.lower_bound(GUEST_BLOCKS_BEGIN); at != Blocks.end() && at->first < GUEST_BLOCKS_END;
         ++at) {
        if (candidate + needed <= at->first)
            break;
        const Mapping& mapping = at->second;
        candidate = uint64_t{mapping.block.base} + mapping.direct + mapping.tail + GUEST_PAGE_SIZE;
    }
    return candidate + needed <= GUEST_BLOCKS_END ? static_cast<uint32_t>(candidate) : 0;
}

const GuestBlock* FindGuestBlock(uint32_t address)
{
    const Mapping* mapping = FindMapping(address);
    return mapping ? &mapping->block : nullptr;
}

const GuestBlock* GuestBlockAt(uint32_t base)
{
    auto found = Blocks.find(base);
    return found == Blocks.end() ? nullptr : &found->second.block;
}

uint8_t* GuestBytesToBlockEnd(uint32_t address, uint32_t access, uint32_t* room)
{
    const GuestBlock* block = FindGuestBlock(address);
    if (!block || (block->access & access) != access || !block->host)
        return nullptr;
    const uint32_t offset = address - block->base;
    *room = block->size - offset;
    return block->host + offset;
}

uint8_t* GuestBytes(uint32_t address, uint32_t length, uint32_t access)
{
    uint32_t room = 0;
    uint8_t* bytes = GuestBytesToBlockEnd(address, access, &room);
    return bytes && length <= room ? bytes : nullptr;
}

const char* GuestTextUpTo(uint32_t address, uint32_t limit, uint32_t* length)
{
    uint32_t room = 0;
    const char* text = reinterpret_cast<const char*>(GuestBytesToBlockEnd(address, GUEST_READ, &room));
    if (!text)
        return nullptr;
    const uint32_t scan = limit < room ? limit : room;
    const void* end = std::memchr(text, 0, scan);
    if (end) {
        *length = static_cast<uint32_t>(static_cast<const char*>(end) - text);
        return text;
    }
    if (scan == limit) {
        *length = limit;
        return text;
    }
    return nullptr;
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

void GuestBytesChanged(uint32_t address, uint32_t length)
{
    const GuestBlock* block = FindGuestBlock(address);
    if (Engine && block && (block->access & GUEST_EXECUTE) && length)
        uc_ctl_remove_cache(Engine, uint64_t{address}, uint64_t{address} + length);
}
