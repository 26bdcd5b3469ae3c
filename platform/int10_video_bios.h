// The video BIOS, interrupt 10h, as the program reaches it through the DPMI
// host's real-mode interrupt service.
//   AH = 00h  set video mode AL: 03h (80 x 25 text; blanks the text screen
//             and puts the cursor at the top left, platform/text_screen.h)
//             or 13h (320 x 200, 256 colours; clears video memory, loads the
//             DAC with the default palette and sets the pixel mask to FFh).
//             Other modes are not on this card: the call changes nothing.
//   AH = 01h  set cursor shape: CH start line (bit 5 hides the cursor), CL
//             end line
//   AH = 02h  set cursor position of page BH (only page 0 is shown): DH
//             row, DL column, both from 0; kept within the screen
//   AH = 03h  read the cursor of page BH: DH row, DL column, CX shape
//   AH = 4Fh  VESA BIOS Extension: this card has none; the registers come
//             back unchanged, so AX is never 004Fh.
// Every other function returns the registers unchanged.
// Implemented in platform/int10_video_bios.cpp.
#pragma once
#include <cstdint>

constexpr int VIDEO_BIOS_INTERRUPT = 0x10;
constexpr uint8_t VIDEO_BIOS_SET_MODE = 0x00;
constexpr uint8_t VIDEO_BIOS_SET_CURSOR_SHAPE = 0x01;
constexpr uint8_t VIDEO_BIOS_SET_CURSOR = 0x02;
constexpr uint8_t VIDEO_BIOS_GET_CURSOR = 0x03;
constexpr uint8_t VIDEO_BIOS_VBE = 0x4F;

// Power-on: claims interrupt 10h and sets mode 03h's text screen, as the
// BIOS does at start (declared in platform/machine.h).
void ResetVideoBios();
