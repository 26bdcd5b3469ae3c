// The VESA BIOS Extension's binary layouts, as the video BIOS fills them and
// the library reads them: the 512-byte controller information block (4F00h)
// and the 256-byte mode information block (4F01h), with the register values
// and bits both sides name. Pointers inside the blocks are real-mode
// segment:offset pairs, the offset in the low word.
//
// Only the fields the card model fills are named; the rest stay reserved
// bytes, so each field sits at its published offset (checked below).
#pragma once
#include <cstddef>
#include <cstdint>

// AX after a VBE call: 004Fh when the function exists and succeeded; 014Fh
// when it exists and failed. A card without the extension leaves AX alone.
constexpr uint16_t VBE_SUCCESS = 0x004F;
constexpr uint16_t VBE_FAILED = 0x014F;

constexpr uint16_t VBE_CONTROLLER_INFO = 0x4F00;
constexpr uint16_t VBE_MODE_INFO = 0x4F01;
constexpr uint16_t VBE_SET_MODE = 0x4F02;
constexpr uint16_t VBE_GET_MODE = 0x4F03;
constexpr uint16_t VBE_WINDOW_CONTROL = 0x4F05;
constexpr uint16_t VBE_PM_INTERFACE = 0x4F0A;

// 4F02h BX: bit 14 asks for the linear frame buffer, bit 15 keeps video
// memory as it is (without it the BIOS clears it).
constexpr uint16_t VBE_MODE_LINEAR = 0x4000;
constexpr uint16_t VBE_MODE_KEEP_MEMORY = 0x8000;
constexpr uint16_t VBE_MODE_NUMBER_MASK = 0x3FFF;
// The first mode number of the extension; below it are the BIOS's own modes.
constexpr uint16_t VBE_FIRST_MODE = 0x0100;
// The end of a mode list.
constexpr uint16_t VBE_MODE_LIST_END = 0xFFFF;

// ModeAttributes bits.
constexpr uint16_t VBE_MODE_SUPPORTED = 0x0001;
constexpr uint16_t VBE_MODE_OPTIONAL_INFO = 0x0002;
constexpr uint16_t VBE_MODE_COLOUR = 0x0008;
constexpr uint16_t VBE_MODE_GRAPHICS = 0x0010;
constexpr uint16_t VBE_MODE_HAS_LFB = 0x0080;

// MemoryModel values.
constexpr uint8_t VBE_MEMORY_PACKED_PIXEL = 0x04;
constexpr uint8_t VBE_MEMORY_DIRECT_COLOUR = 0x06;

// A real-mode address: segment in the high word, offset in the low word.
constexpr uint32_t RealModePointer(uint16_t segment, uint16_t offset)
{
    return uint32_t{segment} << 16 | offset;
}
// Its linear address, segment x 16 + offset.
constexpr uint32_t RealModeLinear(uint32_t pointer)
{
    return (pointer >> 16) * 16 + (pointer & 0xFFFF);
}

struct __attribute__((packed)) VbeInfoBlockLayout {
    char signature[4];           // "VESA" from the BIOS; "VBE2" in a 2.0 request
    uint16_t vbeVersion;         // BCD: 0x0102 is 1.2, 0x0200 is 2.0
    uint32_t oemStringPtr;
    uint32_t capabilities;
    uint32_t videoModePtr;       // 16-bit mode numbers up to 0xFFFF
    uint16_t totalMemory;        // in 64 KiB units
    uint16_t oemSoftwareRev;     // VBE 2.0 on
    uint32_t oemVendorNamePtr;   // VBE 2.0 on
    uint32_t oemProductNamePtr;  // VBE 2.0 on
    uint32_t oemProductRevPtr;   // VBE 2.0 on
    uint8_t reserved[222];       // a 2.0 BIOS may keep the mode list here
    uint8_t oemData[256];
};
static_assert(sizeof(VbeInfoBlockLayout) == 512);
static_assert(offsetof(VbeInfoBlockLayout, vbeVersion) == 4);
static_assert(offsetof(VbeInfoBlockLayout, oemStringPtr) == 6);
static_assert(offsetof(VbeInfoBlockLayout, videoModePtr) == 14);
static_assert(offsetof(VbeInfoBlockLayout, totalMemory) == 18);
static_assert(offsetof(VbeInfoBlockLayout, oemVendorNamePtr) == 22);
static_assert(offsetof(VbeInfoBlockLayout, oemProductNamePtr) == 26);
static_assert(offsetof(VbeInfoBlockLayout, oemProductRevPtr) == 30);
static_assert(offsetof(VbeInfoBlockLayout, reserved) == 34);

struct __attribute__((packed)) ModeInfoBlockLayout {
    uint16_t modeAttributes;
    uint8_t winAAttributes;
    uint8_t winBAttributes;
    uint16_t winGranularity;  // KiB
    uint16_t winSize;         // KiB
    uint16_t winASegment;
    uint16_t winBSegment;
    uint32_t winFuncPtr;
    uint16_t bytesPerScanLine;
    uint16_t xResolution;
    uint16_t yResolution;
    uint8_t xCharSize;
    uint8_t yCharSize;
    uint8_t numberOfPlanes;
    uint8_t bitsPerPixel;
    uint8_t numberOfBanks;
    uint8_t memoryModel;
    uint8_t bankSize;
    uint8_t numberOfImagePages;
    uint8_t reserved1;
    uint8_t redMaskSize;
    uint8_t redFieldPosition;
    uint8_t greenMaskSize;
    uint8_t greenFieldPosition;
    uint8_t blueMaskSize;
    uint8_t blueFieldPosition;
    uint8_t rsvdMaskSize;
    uint8_t rsvdFieldPosition;
    uint8_t directColorModeInfo;
    uint32_t physBasePtr;  // VBE 2.0 on: the linear frame buffer
    uint8_t reserved2[212];
};
static_assert(sizeof(ModeInfoBlockLayout) == 256);
static_assert(offsetof(ModeInfoBlockLayout, winGranularity) == 4);
static_assert(offsetof(ModeInfoBlockLayout, bytesPerScanLine) == 16);
static_assert(offsetof(ModeInfoBlockLayout, xResolution) == 18);
static_assert(offsetof(ModeInfoBlockLayout, yResolution) == 20);
static_assert(offsetof(ModeInfoBlockLayout, bitsPerPixel) == 25);
static_assert(offsetof(ModeInfoBlockLayout, memoryModel) == 27);
static_assert(offsetof(ModeInfoBlockLayout, physBasePtr) == 40);

// The VBE 2.0 protected-mode interface table (4F0Ah): offsets from the
// table's start of its routines and of the list of ports and memory the
// routines need (0xFFFF-terminated; empty here).
struct __attribute__((packed)) VbePmTableHeader {
    uint16_t setWindow;
    uint16_t setDisplayStart;
    uint16_t setPrimaryPalette;
    uint16_t portsAndMemory;
};
static_assert(sizeof(VbePmTableHeader) == 8);
