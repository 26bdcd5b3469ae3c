// The video BIOS, interrupt 10h, as the program reaches it through the DPMI
// host's real-mode interrupt service.
//   AH = 00h  set video mode AL: 03h (80 x 25 text) or 13h (320 x 200, 256
//             colours; clears video memory, loads the DAC with the default
//             palette and sets the pixel mask to FFh). Other modes are not on
//             this card: the call changes nothing.
//   AH = 4Fh  VESA BIOS Extension: this card has none; the registers come
//             back unchanged, so AX is never 004Fh.
// Every other function returns the registers unchanged.
// Implemented in platform/int10_video_bios.cpp.
#pragma once
#include <cstdint>

constexpr int VIDEO_BIOS_INTERRUPT = 0x10;
constexpr uint8_t VIDEO_BIOS_SET_MODE = 0x00;
constexpr uint8_t VIDEO_BIOS_VBE = 0x4F;

// Power-on: claims interrupt 10h (declared in platform/machine.h).
void ResetVideoBios();
