// The keys of a US PC keyboard as the back ends send them. A key code is the
// key's set-1 make code, plus 0x80 for the keys sent with an 0xE0 prefix
// (SendKey in platform/keyboard_controller.h makes the bytes). The SDL
// window maps host keys to these by position; the input script names them
// and types text through the US layout.
// Implemented in platform/host/pc_keys.cpp.
#pragma once
#include <cstdint>
#include <string_view>

enum PcKey : uint8_t {
    PC_KEY_ESC = 0x01,
    PC_KEY_1 = 0x02, PC_KEY_2, PC_KEY_3, PC_KEY_4, PC_KEY_5,
    PC_KEY_6, PC_KEY_7, PC_KEY_8, PC_KEY_9, PC_KEY_0,
    PC_KEY_MINUS = 0x0C, PC_KEY_EQUALS = 0x0D, PC_KEY_BACKSPACE = 0x0E, PC_KEY_TAB = 0x0F,
    PC_KEY_Q = 0x10, PC_KEY_W, PC_KEY_E, PC_KEY_R, PC_KEY_T,
    PC_KEY_Y, PC_KEY_U, PC_KEY_I, PC_KEY_O, PC_KEY_P,
    PC_KEY_LEFT_BRACKET = 0x1A, PC_KEY_RIGHT_BRACKET = 0x1B, PC_KEY_ENTER = 0x1C,
    PC_KEY_LEFT_CTRL = 0x1D,
    PC_KEY_A = 0x1E, PC_KEY_S, PC_KEY_D, PC_KEY_F, PC_KEY_G,
    PC_KEY_H, PC_KEY_J, PC_KEY_K, PC_KEY_L,
    PC_KEY_SEMICOLON = 0x27, PC_KEY_APOSTROPHE = 0x28, PC_KEY_GRAVE = 0x29,
    PC_KEY_LEFT_SHIFT = 0x2A, PC_KEY_BACKSLASH = 0x2B,
    PC_KEY_Z = 0x2C, PC_KEY_X, PC_KEY_C, PC_KEY_V, PC_KEY_B, PC_KEY_N, PC_KEY_M,
    PC_KEY_COMMA = 0x33, PC_KEY_PERIOD = 0x34, PC_KEY_SLASH = 0x35,
    PC_KEY_RIGHT_SHIFT = 0x36, PC_KEY_KEYPAD_MULTIPLY = 0x37, PC_KEY_LEFT_ALT = 0x38,
    PC_KEY_SPACE = 0x39, PC_KEY_CAPS_LOCK = 0x3A,
    PC_KEY_F1 = 0x3B, PC_KEY_F2, PC_KEY_F3, PC_KEY_F4, PC_KEY_F5,
    PC_KEY_F6, PC_KEY_F7, PC_KEY_F8, PC_KEY_F9, PC_KEY_F10,
    PC_KEY_NUM_LOCK = 0x45, PC_KEY_SCROLL_LOCK = 0x46,
    PC_KEY_KEYPAD_7 = 0x47, PC_KEY_KEYPAD_8, PC_KEY_KEYPAD_9, PC_KEY_KEYPAD_MINUS,
    PC_KEY_KEYPAD_4, PC_KEY_KEYPAD_5, PC_KEY_KEYPAD_6, PC_KEY_KEYPAD_PLUS,
    PC_KEY_KEYPAD_1, PC_KEY_KEYPAD_2, PC_KEY_KEYPAD_3, PC_KEY_KEYPAD_0, PC_KEY_KEYPAD_PERIOD,
    PC_KEY_EXTRA_BACKSLASH = 0x56,  // the 102nd key, between left Shift and Z
    PC_KEY_F11 = 0x57, PC_KEY_F12 = 0x58,
    PC_KEY_KEYPAD_ENTER = 0x9C, PC_KEY_RIGHT_CTRL = 0x9D, PC_KEY_KEYPAD_DIVIDE = 0xB5,
    PC_KEY_RIGHT_ALT = 0xB8, PC_KEY_HOME = 0xC7, PC_KEY_UP = 0xC8, PC_KEY_PAGE_UP = 0xC9,
    PC_KEY_LEFT = 0xCB, PC_KEY_RIGHT = 0xCD, PC_KEY_END = 0xCF, PC_KEY_DOWN = 0xD0,
    PC_KEY_PAGE_DOWN = 0xD1, PC_KEY_INSERT = 0xD2, PC_KEY_DELETE = 0xD3,
    PC_KEY_LEFT_WINDOWS = 0xDB, PC_KEY_RIGHT_WINDOWS = 0xDC, PC_KEY_MENU = 0xDD,
};

// The two keys that send more than a make and a break code.
//   Print Screen: E0 2A E0 37 when pressed, E0 B7 E0 AA when released.
//   Pause: E1 1D 45 E1 9D C5 when pressed, nothing when released.
constexpr uint8_t PRINT_SCREEN_MAKE[] = {0xE0, 0x2A, 0xE0, 0x37};
constexpr uint8_t PRINT_SCREEN_BREAK[] = {0xE0, 0xB7, 0xE0, 0xAA};
constexpr uint8_t PAUSE_MAKE[] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};

// The script's name of a key: Esc, Enter, Backspace, Tab, Space, LShift,
// RShift, LCtrl, RCtrl, LAlt, RAlt, Up, Down, Left, Right, PageUp, PageDown,
// Home, End, Insert, Delete, F1-F12, A-Z, 0-9 and the characters
// - = [ ] ; ' ` \ , . /. Letters and words in any case. False for any other.
bool FindKeyByName(std::string_view name, uint8_t* code);

// The key that types `c` on the US layout, and whether Shift is needed with
// it: printable ASCII (32-126) and tab. False for any other character.
bool FindKeyForCharacter(char c, uint8_t* code, bool* shifted);
