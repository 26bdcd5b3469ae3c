// The VGA DAC: 256 colour entries of three 6-bit components.
//   3C6h  pixel mask (read/write)
//   3C7h  write: read index; read: DAC state (3 after a read index was set,
//         0 after a write index)
//   3C8h  write index (read/write)
//   3C9h  data: three accesses an entry, red, green, blue; the index
//         advances by itself after the third
// Components keep their low six bits; the upper two are dropped on write.
#pragma once
#include <cstdint>

struct DacColor {
    uint8_t red, green, blue;  // 0-63
};

// For the video BIOS and the back ends: one entry, bypassing the ports (and
// leaving their index state alone).
DacColor DacEntry(int index);
void SetDacEntry(int index, DacColor color);
uint8_t DacPixelMask();
// Counts every change of a DAC entry, so a back end knows when to redraw.
uint64_t DacGeneration();

void ResetVgaDac();
