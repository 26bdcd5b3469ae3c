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
//   AH = 4Fh  VESA BIOS Extension, as the installed model card has it
//             (platform/video_card.h): functions 4F00h, 4F01h, 4F02h, 4F03h,
//             4F05h and 4F0Ah, listed in platform/int10_vbe.cpp. A card
//             without the extension leaves the registers unchanged, so AX is
//             never 004Fh.
// Every other function returns the registers unchanged. Every call is
// logged (VideoBiosCalls).
// Implemented in platform/int10_video_bios.cpp, the extension in
// platform/int10_vbe.cpp.
#pragma once
#include <cstdint>

#include "platform/registers.h"

constexpr int VIDEO_BIOS_INTERRUPT = 0x10;
constexpr uint8_t VIDEO_BIOS_SET_MODE = 0x00;
constexpr uint8_t VIDEO_BIOS_SET_CURSOR_SHAPE = 0x01;
constexpr uint8_t VIDEO_BIOS_SET_CURSOR = 0x02;
constexpr uint8_t VIDEO_BIOS_GET_CURSOR = 0x03;
constexpr uint8_t VIDEO_BIOS_VBE = 0x4F;

// Power-on: installs the standard card, claims interrupt 10h and sets mode
// 03h's text screen, as the BIOS does at start (declared in
// platform/machine.h).
void ResetVideoBios();

// For the BIOS's parts: sets BIOS mode 03h or 13h as function 00h does;
// false, with nothing changed, for any other mode.
bool SetBiosVideoMode(uint8_t mode);
// The DAC's power-on colours and a pixel mask of FFh, as an 8-bit mode set
// leaves them.
void LoadDefaultPalette();
// Function 4Fh (platform/int10_vbe.cpp).
void AnswerVbeFunction(Registers& regs);
