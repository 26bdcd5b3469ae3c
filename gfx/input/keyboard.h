// The interrupt-level keyboard driver. While it is installed, its handler on
// interrupt 9 keeps a table of the keys held right now (KeyState, polled by
// the editor's frame) and a queue of key presses (read by dialogs, the help
// pager and the desktop). Two tables turn key codes into characters for the
// US layout.
//
// Key codes: a set-1 scan code s gives key code s & 0x7F; after an 0xE0
// prefix, (s & 0x7F) + 0x80. So Up is 0xC8, Left 0xCB, Right 0xCD, Down 0xD0,
// Page Up 0xC9, Page Down 0xD1; Esc 0x01, Enter 0x1C, left Shift 0x2A, right
// Shift 0x36 keep their scan codes.
//
// Implemented in gfx/input/keyboard.cpp (the block with its character
// tables, the handler, install and remove) and gfx/input/key_queue.cpp (the
// readers of the queue).
#pragma once
#include <cstdint>

#include "platform/interrupts.h"

constexpr int KEY_CODES = 256;

// The key codes the library and the editor read by name.
constexpr uint8_t KEY_ESC = 0x01;
constexpr uint8_t KEY_BACKSPACE = 0x0E;
constexpr uint8_t KEY_Y = 0x15;
constexpr uint8_t KEY_ENTER = 0x1C;
constexpr uint8_t KEY_LEFT_CTRL = 0x1D;
constexpr uint8_t KEY_LEFT_SHIFT = 0x2A;
constexpr uint8_t KEY_Z = 0x2C;
constexpr uint8_t KEY_RIGHT_SHIFT = 0x36;
constexpr uint8_t KEY_RIGHT_CTRL = 0x9D;
constexpr uint8_t KEY_UP = 0xC8;
constexpr uint8_t KEY_LEFT = 0xCB;
constexpr uint8_t KEY_RIGHT = 0xCD;
constexpr uint8_t KEY_DOWN = 0xD0;

// Everything the handler touches, in one block so that it is locked in one
// piece, from the key table to the end of the second character table.
struct KeyboardData {
    uint8_t keyState[KEY_CODES];  // 1 while the key is held
    uint8_t keyQueue[KEY_CODES];  // ring of key codes
    uint32_t readIndex;           // 0-255; the queue is empty when equal
    uint32_t writeIndex;          // 0-255; always names a free slot
    uint8_t extendedPrefix;       // an 0xE0 byte came and the next has not
    uint8_t installed;
    InterruptHandler savedHandler;  // interrupt 9 as found at installation
    uint8_t keyToAscii[KEY_CODES];
    uint8_t keyToAsciiShifted[KEY_CODES];
};

extern KeyboardData KeyboardBlock;

// Views of the block under the design's names. Any non-zero KeyState entry
// means held.
extern uint8_t (&KeyState)[KEY_CODES];
extern uint8_t (&KeyQueue)[KEY_CODES];

// Whether the key is held now; whether either Ctrl is, either Shift.
inline bool KeyHeld(uint8_t code) { return KeyState[code] != 0; }
inline bool CtrlHeld() { return KeyHeld(KEY_LEFT_CTRL) || KeyHeld(KEY_RIGHT_CTRL); }
inline bool ShiftHeld() { return KeyHeld(KEY_LEFT_SHIFT) || KeyHeld(KEY_RIGHT_SHIFT); }
// The character of each key code without and with Shift (0: none). Besides
// the US layout they hold a few plain values: 15 for Shift+Tab, 61-63 and
// 86-88 for F3-F5, 133 and 134 for codes 0x54 and 0x55.
extern const uint8_t (&KeyToAscii)[KEY_CODES];
extern const uint8_t (&KeyToAsciiShifted)[KEY_CODES];

// Saves the interrupt 9 handler, locks the block and the handler's code,
// clears KeyState and installs KeyboardHandler. Does nothing when installed.
// The queue is left as it is.
void InstallKeyboard();
// Puts the saved handler back and unlocks what InstallKeyboard locked; does
// nothing when not installed. KeyState and the queue are left as they are.
void RemoveKeyboard();

// The interrupt 9 handler: takes one scan code byte from port 60h,
// acknowledges it on port 61h, updates KeyState, queues presses (a press is
// lost when 255 codes wait) and ends the interrupt on port 20h.
void KeyboardHandler();

// Every key released, with interrupts disabled.
void ClearKeyState();
// Discards every waiting code.
void FlushKeys();
// The number of codes waiting, 0-255.
int KeysWaiting();
// Waits (through the platform's idle wait) until a code is queued and takes
// it. When the host asks the program to end (the window is closed) while
// nothing is queued, it gives Esc (0x01) instead of waiting for ever.
int ReadKeyCode();
// Like ReadKeyCode, but skips the Shift presses (0x2A, 0x36) and gives the
// character of the first other code: from KeyToAsciiShifted while a Shift
// key is held, from KeyToAscii otherwise (0 for keys without one).
int ReadKey();
// Queues a key code as if the key had been pressed (KeyState is not
// touched); dropped when 255 codes wait.
void PushKeyCode(int code);

// For tests, after ResetMachine has dropped the vectors and locks: the driver
// as the program loads it (not installed, nothing held, the queue empty at
// index 0, no prefix pending), without touching the machine.
void ForgetKeyboardDriver();
