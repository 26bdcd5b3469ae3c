// The DAC contents the video BIOS loads when it sets mode 13h: the sixteen
// colours of the text modes, a grey ramp, hue rings at three saturations and
// three brightnesses, and black for the last eight entries.
// Implemented in platform/vga_default_palette.cpp (a generated table).
#pragma once
#include <array>

#include "platform/vga_dac.h"

extern const std::array<DacColor, 256> VGA_DEFAULT_PALETTE;
