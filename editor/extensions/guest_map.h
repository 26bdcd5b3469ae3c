// The guest's address space: the one 32-bit memory that all extensions share,
// and the table of its blocks that every host service checks a guest address
// against before it touches the host memory behind it.
//
//   00001000  service entries, one a service slot, and the return stub
//   00002000  RomOffset: a page whose reads and writes reach the variable
//   00003000  the call area: the tile that pick and store hand over
//   00010000  the quick-help text, read only
//   00100000  the guest stack, 1 MiB, growing down from 00200000
//   01000000  Screen's pixels, 64000 bytes
//   01100000  ScratchBuffer, 64000 bytes
//   02000000  extension images and heap blocks, each with an unmapped page
//   to 7FFFFFFF  after it, so that running off its end faults
//   80000000  the ROM, then 64 KiB that read as 0 and drop writes (a page of
//             a ROM smaller than one page reads on past its end)
//
// Everything below 00001000 and every gap is unmapped: a null pointer or a
// wild one ends the call as a fault. The blocks that the editor owns (ROM,
// screen, scratch) are shown without copying: their whole pages map the
// editor's memory directly; the last, partial page goes through callbacks
// that stop at the block's end, so nothing past it is ever reached.
//
// Implemented in editor/extensions/guest_map.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t GUEST_PAGE_SIZE = 0x1000;

constexpr uint32_t GUEST_SERVICE_PAGE = 0x00001000;
constexpr uint32_t GUEST_ROM_OFFSET = 0x00002000;
constexpr uint32_t GUEST_CALL_AREA = 0x00003000;
constexpr uint32_t GUEST_HELP_TEXT = 0x00010000;
constexpr uint32_t GUEST_STACK_BASE = 0x00100000;
constexpr uint32_t GUEST_STACK_SIZE = 0x00100000;
constexpr uint32_t GUEST_STACK_TOP = GUEST_STACK_BASE + GUEST_STACK_SIZE;
constexpr uint32_t GUEST_SCREEN = 0x01000000;
constexpr uint32_t GUEST_SCRATCH = 0x01100000;
constexpr uint32_t GUEST_BLOCKS_BEGIN = 0x02000000;  // images and heap blocks
constexpr uint32_t GUEST_BLOCKS_END = 0x80000000;
constexpr uint32_t GUEST_ROM = 0x80000000;
constexpr uint32_t GUEST_ROM_APRON = 0x00010000;

// How the guest may use a block; services check the same rights.
constexpr uint32_t GUEST_READ = 1;
constexpr uint32_t GUEST_WRITE = 2;
constexpr uint32_t GUEST_EXECUTE = 4;

// One block of the guest map, as the services see it: `size` bytes from
// guest address `base`, held at `host`.
struct GuestBlock {
    uint32_t base;
    uint32_t size;
    uint8_t* host;
    uint32_t access;  // GUEST_READ, GUEST_WRITE, GUEST_EXECUTE
};

struct uc_struct;

// The guest memory of `engine` starts empty; GuestMapClear forgets every
// block (the engine itself is closed by the caller).
void GuestMapOpen(uc_struct* engine);
void GuestMapClear();
// Shows every block of the map in `engine` (a fresh one, replacing an engine
// that failed) and makes it the map's engine. False when the engine refuses
// one, or for a null `engine`; the map then has no engine: the blocks stay
// in the table, nothing more maps, and unmapping touches only the table.
bool GuestMapMoveTo(uc_struct* engine);

// Host memory for a guest block of `size` bytes that the guest map owns: its
// pages rounded up, zeroed, so the guest's page-sized view stays inside it.
// Null when memory runs out. Freed with FreeGuestMemory.
uint8_t* AllocateGuestMemory(uint32_t size);
void FreeGuestMemory(uint8_t* host);
// The bytes AllocateGuestMemory reserves for `size`.
uint64_t GuestPagesBytes(uint32_t size);

// Maps `size` bytes of host memory at `base` (page-aligned). `owned`: the
// host block came from AllocateGuestMemory and covers the whole pages;
// otherwise the last partial page goes through callbacks, and `apron` bytes
// after the block read as zero and drop writes. False when the engine
// refuses; nothing is then mapped.
bool MapGuestBlock(uint32_t base, uint8_t* host, uint32_t size, uint32_t access, bool owned, uint32_t apron = 0);
// A block of four bytes whose guest reads and writes reach `variable`
// (services reach it directly).
bool MapGuestVariable(uint32_t base, int32_t* variable);
// Unmaps the block at `base`, and drops what the engine translated of it.
void UnmapGuestBlock(uint32_t base);

// A free stretch of guest addresses for a block of `size` bytes between
// GUEST_BLOCKS_BEGIN and GUEST_BLOCKS_END, with an unmapped page after it;
// 0 when none is left.
uint32_t FindGuestSpace(uint32_t size);

// The block holding guest address `address`, or null.
const GuestBlock* FindGuestBlock(uint32_t address);
// The block that starts at `base` (one of 0 bytes included), or null.
const GuestBlock* GuestBlockAt(uint32_t base);
// The host bytes from `address` to the end of its block, and in `room` how
// many there are (at least one), when the block grants `access`; null
// otherwise. What a service may touch at `address`, whatever its length.
uint8_t* GuestBytesToBlockEnd(uint32_t address, uint32_t access, uint32_t* room);
// The host bytes of [address, address + length) when they lie in one block
// that grants `access`; null otherwise. A length of 0 needs only a valid
// address.
uint8_t* GuestBytes(uint32_t address, uint32_t length, uint32_t access);
// The zero-terminated text at `address`, readable up to its terminator
// inside one block; null when it runs off the block first. `length` gets
// the characters before the terminator.
const char* GuestText(uint32_t address, uint32_t* length);
// The text at `address`, at most `limit` characters of it, without needing
// a terminator inside `limit`; null when the block ends first.
const char* GuestTextUpTo(uint32_t address, uint32_t limit, uint32_t* length);
// Reads a 32-bit little-endian word; false when it is not readable.
bool ReadGuestWord(uint32_t address, uint32_t* value);

// Tells the engine that the host changed guest bytes that it may have
// translated as code.
void GuestBytesChanged(uint32_t address, uint32_t length);
