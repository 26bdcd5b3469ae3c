// VGA DAC model (ports 3C6h-3C9h).
#include "platform/vga_dac.h"

DacColor DacEntry(int) { return {0, 0, 0}; }
void SetDacEntry(int, DacColor) {}
uint8_t DacPixelMask() { return 0xFF; }
uint64_t DacGeneration() { return 0; }
void ResetVgaDac() {}
