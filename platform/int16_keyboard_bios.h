// The keyboard BIOS, interrupt 16h, as the console reads it: the type-ahead
// buffer of keystrokes. A keystroke is a word: the scan code in the high
// byte, the character in the low byte (0 for an extended key: the arrows,
// the function keys).
//   AH = 00h  read the next keystroke into AX; while the buffer is empty the
//             call waits (an idle wait, so the host can deliver keys)
//   AH = 01h  check: ZF clear and AX the next keystroke, left in the
//             buffer; ZF set when none waits
//   AH = 05h  store keystroke CX at the end of the buffer: AL 0, or AL 1
//             when the buffer is full (the keystroke is lost)
// The buffer holds 15 keystrokes, as the BIOS's ring of 16 words does.
// The console's back end types into it with StoreKeystroke, function 05h's
// own routine, and so does the BIOS's own keyboard interrupt service with
// the keys of the PC's keyboard (platform/int09_keyboard_bios.h).
// Implemented in platform/int16_keyboard_bios.cpp.
#pragma once
#include <cstdint>

constexpr int KEYBOARD_BIOS_INTERRUPT = 0x16;
constexpr uint8_t KEYBOARD_BIOS_READ = 0x00;
constexpr uint8_t KEYBOARD_BIOS_CHECK = 0x01;
constexpr uint8_t KEYBOARD_BIOS_STORE = 0x05;
constexpr int KEYBOARD_BIOS_BUFFER_KEYS = 15;

// Keystrokes of the keys the console's users press, scan code and character.
constexpr uint16_t KEYSTROKE_ESC = 0x011B;
constexpr uint16_t KEYSTROKE_BACKSPACE = 0x0E08;
constexpr uint16_t KEYSTROKE_TAB = 0x0F09;
constexpr uint16_t KEYSTROKE_BACK_TAB = 0x0F00;  // Shift+Tab: Tab's scan code, no character
constexpr uint16_t KEYSTROKE_ENTER = 0x1C0D;
constexpr uint16_t KEYSTROKE_UP = 0x4800;
constexpr uint16_t KEYSTROKE_DOWN = 0x5000;
constexpr uint16_t KEYSTROKE_LEFT = 0x4B00;
constexpr uint16_t KEYSTROKE_RIGHT = 0x4D00;
// F11 and F12 have scan codes of their own in the BIOS's extended set.
constexpr uint16_t KEYSTROKE_F11 = 0x8500;
constexpr uint16_t KEYSTROKE_F12 = 0x8600;

// Stores `keystroke` at the end of the buffer, as function 05h does: false
// when the buffer is full (the keystroke is lost).
bool StoreKeystroke(uint16_t keystroke);

// Power-on: the buffer empty; claims interrupt 16h (declared in
// platform/machine.h).
void ResetKeyboardBios();
