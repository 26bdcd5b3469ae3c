// The BIOS's own keyboard interrupt service (interrupt 9 while the program
// has no handler of its own there): each scan code byte from the keyboard
// controller becomes a keystroke in the keyboard BIOS's buffer
// (platform/int16_keyboard_bios.h), as a US keyboard types it.
//   make codes      Shift, Ctrl and Alt are tracked; Caps Lock and Num Lock
//                   toggle. A key that types a character gives its scan code
//                   and the character (Shift and Caps Lock as the layout
//                   has them, Ctrl with a letter its control code, Alt with
//                   a key no character); Enter 1C0Dh, Tab 0F09h (Shift+Tab
//                   0F00h), Esc 011Bh, Backspace 0E08h; the arrows, Home,
//                   End, Page Up, Page Down, Insert, Delete and the function
//                   keys their scan code and 0 (F11 and F12 85h and 86h),
//                   the grey keys after E0h as their keypad twins do while
//                   Num Lock is off; keypad Enter and / as Enter and /
//   break codes     only the shift state changes
//   E1h sequences   Pause: its two following bytes are skipped
// The buffer holds 15 keystrokes; one more is lost, as on a PC.
// Implemented in platform/int09_keyboard_bios.cpp.
#pragma once
#include <cstdint>

// Takes one byte that the keyboard controller presents while no program
// handler is installed on interrupt 9.
void BiosKeyboardInterrupt(uint8_t scanCode);

// Power-on: no shift key down, the locks off, no prefix pending (called by
// ResetKeyboardBios).
void ResetBiosKeyboardState();
