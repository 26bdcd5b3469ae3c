// The guest's memory, shared by kelp and the guest host (guest/): where each
// block lies in the guest's 32-bit address space, where it lies in the two
// memory files kelp makes, and what the guest may do with it.
//
// The host maps every block at its guest address, so a guest pointer is a
// host pointer there; kelp maps the files wherever the system puts them and
// reaches a guest address through GuestRegionAt. Two files: the common
// memory, which kelp and every host share (the ROM, the screen's pixels,
// the scratch buffer, the quick help), and each extension's own (its image,
// stack, heap, the service entries, the ROM offset word, the call area and
// the control page through which kelp calls it).
//
//   00100000  service entries, one a service slot, and the return stub
//   00102FFC  the ROM offset word, at the end of its page
//   00104F00  the call area: the tile pick and store hand over
//   00106000  the quick-help text, read only
//   00200000  the guest stack, 1 MiB, growing down from 00300000
//   00400600  the screen's pixels, 64000 bytes up to 00410000
//   00420600  the scratch buffer, 64000 bytes up to 00430000
//   01000000  the extension's image, up to 16 MiB
//   02100000  the guest heap, 256 MiB (open as far as its blocks reach)
//   20000000  the ROM, then 64 KiB that read as 0 (a page of a ROM smaller
//             than one page reads on past its end)
//
// Every block the guest may write ends on a page boundary with nothing
// mapped after it, so a write past its end faults at once; the ROM is the
// exception, as the zeros after it are. Below 00100000 and in every gap
// nothing is mapped: a null pointer or a wild one ends the call as a fault.
// All of it lies at or above 1 MiB and below 4 GiB; the host's own code,
// data and stacks lie above 4 GiB, where 32-bit code cannot name them.
#pragma once
#include <cstdint>

constexpr uint32_t GUEST_PAGE_SIZE = 0x1000;

constexpr uint32_t GuestPages(uint64_t size)
{
    return static_cast<uint32_t>((size + GUEST_PAGE_SIZE - 1) / GUEST_PAGE_SIZE * GUEST_PAGE_SIZE);
}

// How the guest may use a block; the services check the same rights.
constexpr uint32_t GUEST_READ = 1;
constexpr uint32_t GUEST_WRITE = 2;
constexpr uint32_t GUEST_EXECUTE = 4;

// The file a block lives in.
enum GuestMemoryFile : uint32_t { GUEST_COMMON_MEMORY, GUEST_OWN_MEMORY };

constexpr uint32_t GUEST_SERVICE_PAGE = 0x00100000;
constexpr uint32_t GUEST_SERVICE_ENTRY_SPACING = 16;
// Guest functions return here, and the call ends.
constexpr uint32_t GUEST_RETURN = GUEST_SERVICE_PAGE + 0x800;
constexpr uint32_t GUEST_ROM_OFFSET = 0x00102FFC;
constexpr uint32_t GUEST_CALL_AREA = 0x00104F00;
constexpr uint32_t GUEST_CALL_AREA_SIZE = 256;
constexpr uint32_t GUEST_HELP_TEXT = 0x00106000;
constexpr uint32_t GUEST_HELP_TEXT_SPAN = 0x4000;
constexpr uint32_t GUEST_STACK_BASE = 0x00200000;
constexpr uint32_t GUEST_STACK_SIZE = 0x00100000;
constexpr uint32_t GUEST_STACK_TOP = GUEST_STACK_BASE + GUEST_STACK_SIZE;
constexpr uint32_t GUEST_CANVAS_SIZE = 64000;  // the screen and the scratch buffer
constexpr uint32_t GUEST_CANVAS_SPAN = 0x10000;
constexpr uint32_t GUEST_SCREEN = 0x00400000 + GUEST_CANVAS_SPAN - GUEST_CANVAS_SIZE;
constexpr uint32_t GUEST_SCRATCH = 0x00420000 + GUEST_CANVAS_SPAN - GUEST_CANVAS_SIZE;
constexpr uint32_t GUEST_IMAGE = 0x01000000;
constexpr uint32_t GUEST_IMAGE_LIMIT = 16u << 20;  // plinker writes no larger image
constexpr uint32_t GUEST_HEAP = 0x02100000;
constexpr uint32_t GUEST_HEAP_SIZE = 256u << 20;
constexpr uint32_t GUEST_ROM = 0x20000000;
constexpr uint32_t GUEST_ROM_LIMIT = 0x80000000;  // any ROM kelp can hold
constexpr uint32_t GUEST_ROM_APRON = 0x00010000;

constexpr uint32_t GuestServiceEntry(int slot)
{
    return GUEST_SERVICE_PAGE + GUEST_SERVICE_ENTRY_SPACING * static_cast<uint32_t>(slot);
}

// Where the host maps the control page: above 4 GiB, out of the guest's reach.
constexpr uint64_t GUEST_CONTROL_ADDRESS = uint64_t{1} << 32;

// One block of guest memory as both sides place it: `size` bytes from guest
// address `guest`, at `offset` in `file`. `mapped` bytes from the block's
// page are mapped in the host (the block and what shares its pages).
struct GuestRegion {
    uint32_t guest;
    uint32_t size;
    uint32_t access;
    GuestMemoryFile file;
    uint32_t offset;
    uint32_t mapped;
};

// The blocks, in address order. The ROM's and the image's sizes are the
// loaded ones; a block of size 0 is not there.
enum GuestBlockName {
    GUEST_BLOCK_SERVICES,
    GUEST_BLOCK_ROM_OFFSET,
    GUEST_BLOCK_CALL_AREA,
    GUEST_BLOCK_HELP_TEXT,
    GUEST_BLOCK_STACK,
    GUEST_BLOCK_SCREEN,
    GUEST_BLOCK_SCRATCH,
    GUEST_BLOCK_IMAGE,
    GUEST_BLOCK_HEAP,
    GUEST_BLOCK_ROM,
    GUEST_BLOCKS,
};

// The common file: the help text, the screen, the scratch buffer, the ROM.
constexpr uint32_t GUEST_COMMON_HELP_OFFSET = 0;
constexpr uint32_t GUEST_COMMON_SCREEN_OFFSET = GUEST_COMMON_HELP_OFFSET + GUEST_HELP_TEXT_SPAN;
constexpr uint32_t GUEST_COMMON_SCRATCH_OFFSET = GUEST_COMMON_SCREEN_OFFSET + GUEST_CANVAS_SPAN;
constexpr uint32_t GUEST_COMMON_ROM_OFFSET = GUEST_COMMON_SCRATCH_OFFSET + GUEST_CANVAS_SPAN;

constexpr uint64_t GuestCommonFileSize(uint32_t romSize)
{
    return uint64_t{GUEST_COMMON_ROM_OFFSET} + GuestPages(romSize);
}

// The extension's own file: the control page first, then the guest's blocks.
constexpr uint32_t GUEST_OWN_CONTROL_OFFSET = 0;
constexpr uint32_t GUEST_OWN_SERVICES_OFFSET = GUEST_OWN_CONTROL_OFFSET + GUEST_PAGE_SIZE;
constexpr uint32_t GUEST_OWN_ROM_OFFSET_OFFSET = GUEST_OWN_SERVICES_OFFSET + GUEST_PAGE_SIZE;
constexpr uint32_t GUEST_OWN_CALL_AREA_OFFSET = GUEST_OWN_ROM_OFFSET_OFFSET + GUEST_PAGE_SIZE;
constexpr uint32_t GUEST_OWN_STACK_OFFSET = GUEST_OWN_CALL_AREA_OFFSET + GUEST_PAGE_SIZE;
constexpr uint32_t GUEST_OWN_IMAGE_OFFSET = GUEST_OWN_STACK_OFFSET + GUEST_STACK_SIZE;
constexpr uint32_t GUEST_OWN_HEAP_OFFSET = GUEST_OWN_IMAGE_OFFSET + GUEST_IMAGE_LIMIT;
constexpr uint64_t GUEST_OWN_FILE_SIZE = uint64_t{GUEST_OWN_HEAP_OFFSET} + GUEST_HEAP_SIZE;

// Block `name` for a ROM of `romSize` bytes and an image of `imageSize`.
constexpr GuestRegion GuestBlock(GuestBlockName name, uint32_t romSize, uint32_t imageSize)
{
    constexpr uint32_t RW = GUEST_READ | GUEST_WRITE;
    constexpr uint32_t RWX = GUEST_READ | GUEST_WRITE | GUEST_EXECUTE;
    switch (name) {
    case GUEST_BLOCK_SERVICES:
        return {GUEST_SERVICE_PAGE, GUEST_PAGE_SIZE, GUEST_READ | GUEST_EXECUTE, GUEST_OWN_MEMORY,
                GUEST_OWN_SERVICES_OFFSET, GUEST_PAGE_SIZE};
    case GUEST_BLOCK_ROM_OFFSET:
        return {GUEST_ROM_OFFSET, 4, RW, GUEST_OWN_MEMORY, GUEST_OWN_ROM_OFFSET_OFFSET + GUEST_PAGE_SIZE - 4,
                GUEST_PAGE_SIZE};
    case GUEST_BLOCK_CALL_AREA:
        return {GUEST_CALL_AREA, GUEST_CALL_AREA_SIZE, RW, GUEST_OWN_MEMORY,
                GUEST_OWN_CALL_AREA_OFFSET + GUEST_PAGE_SIZE - GUEST_CALL_AREA_SIZE, GUEST_PAGE_SIZE};
    case GUEST_BLOCK_HELP_TEXT:
        return {GUEST_HELP_TEXT, GUEST_HELP_TEXT_SPAN, GUEST_READ, GUEST_COMMON_MEMORY, GUEST_COMMON_HELP_OFFSET,
                GUEST_HELP_TEXT_SPAN};
    case GUEST_BLOCK_STACK:
        return {GUEST_STACK_BASE, GUEST_STACK_SIZE, RW, GUEST_OWN_MEMORY, GUEST_OWN_STACK_OFFSET, GUEST_STACK_SIZE};
    case GUEST_BLOCK_SCREEN:
        return {GUEST_SCREEN, GUEST_CANVAS_SIZE, RW, GUEST_COMMON_MEMORY,
                GUEST_COMMON_SCREEN_OFFSET + GUEST_CANVAS_SPAN - GUEST_CANVAS_SIZE, GUEST_CANVAS_SPAN};
    case GUEST_BLOCK_SCRATCH:
        return {GUEST_SCRATCH, GUEST_CANVAS_SIZE, RW, GUEST_COMMON_MEMORY,
                GUEST_COMMON_SCRATCH_OFFSET + GUEST_CANVAS_SPAN - GUEST_CANVAS_SIZE, GUEST_CANVAS_SPAN};
    case GUEST_BLOCK_IMAGE:
        return {GUEST_IMAGE, imageSize, RWX, GUEST_OWN_MEMORY, GUEST_OWN_IMAGE_OFFSET, GuestPages(imageSize)};
    case GUEST_BLOCK_HEAP:
        return {GUEST_HEAP, GUEST_HEAP_SIZE, RWX, GUEST_OWN_MEMORY, GUEST_OWN_HEAP_OFFSET, GUEST_HEAP_SIZE};
    case GUEST_BLOCK_ROM:
        return {GUEST_ROM, romSize, RW, GUEST_COMMON_MEMORY, GUEST_COMMON_ROM_OFFSET, GuestPages(romSize)};
    case GUEST_BLOCKS:
        break;
    }
    return {};
}
