// The VGA DAC: 256 colour entries of three 6-bit components.
//   3C6h  pixel mask (read/write); 0xFF at power-on
//   3C7h  write: read index; read: DAC state (3 after a read index was set,
//         0 after a write index)
//   3C8h  write index (read/write; reads give the index the next data access
//         uses)
//   3C9h  data: three accesses an entry, red, green, blue; the index
//         advances by itself after the third
// Components keep their low six bits; the upper two are dropped on write.
// Implemented in platform/vga_dac.cpp.
#pragma once
#include <cstdint>

struct DacColor {
    uint8_t red, green, blue;  // 0-63
};

constexpr uint16_t DAC_PIXEL_MASK_PORT = 0x3C6;
constexpr uint16_t DAC_READ_INDEX_PORT = 0x3C7;
constexpr uint16_t DAC_WRITE_INDEX_PORT = 0x3C8;
constexpr uint16_t DAC_DATA_PORT = 0x3C9;

// For the video BIOS and the back ends: one entry, bypassing the ports (and
// leaving their index state alone). Indexes outside 0-255 read black and are
// ignored on write; components are cut to six bits.
DacColor DacEntry(int index);
void SetDacEntry(int index, DacColor color);
uint8_t DacPixelMask();
// Counts every change of a DAC entry (and of the pixel mask), so a back end
// knows when to redraw. Storing an entry's own value again is no change.
uint64_t DacGeneration();

// Power-on: every entry black, pixel mask 0xFF, write index 0; claims ports
// 3C6h-3C9h.
void ResetVgaDac();
