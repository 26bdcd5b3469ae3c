// The keyboard controller, as the keyboard handler sees it.
//   60h read: the scan code byte in the output buffer (set 1, 0xE0 prefixes
//             as separate bytes); with nothing new, the last byte again
// Bytes from the keyboard wait in a FIFO. The front byte is put in the output
// buffer and raises interrupt 9; the next one follows only once the handler
// has read that one from port 60h, so a handler that runs with interrupts
// disabled sees each byte in its own interrupt, in order. While no handler is
// installed on interrupt 9, the BIOS's own service takes the bytes and types
// them into the keyboard BIOS's buffer (platform/int09_keyboard_bios.h).
// Implemented in platform/keyboard_controller.cpp.
#pragma once
#include <cstdint>

constexpr uint16_t KEYBOARD_DATA_PORT = 0x60;
constexpr int KEYBOARD_INTERRUPT = 9;
constexpr uint8_t SCAN_CODE_EXTENDED = 0xE0;
constexpr uint8_t SCAN_CODE_BREAK = 0x80;
// A keyboard's own buffer is small; past this many unread bytes further
// bytes are lost, as on a keyboard overrun.
constexpr int KEYBOARD_FIFO_SIZE = 256;

// For the back ends: one byte from the keyboard.
void SendScanCode(uint8_t byte);
// A key by key code (the make code, plus 0x80 for a key sent with the 0xE0
// prefix): its make code bytes when pressed, its break code bytes when
// released.
void SendKey(uint8_t keyCode, bool pressed);

// Bytes waiting in the FIFO, the one in the output buffer included.
int ScanCodesWaiting();

// Power-on (declared in machine.h): FIFO empty, port 60h claimed.
void ResetKeyboardController();
