// The BIOS's keyboard interrupt service: scan codes to keystrokes. See
// platform/int09_keyboard_bios.h for what each key gives.
#include "platform/int09_keyboard_bios.h"

#include <array>

#include "platform/host/pc_keys.h"
#include "platform/int16_keyboard_bios.h"
#include "platform/keyboard_controller.h"

namespace {

constexpr uint8_t SCAN_CODE_PAUSE = 0xE1;
constexpr int PAUSE_FOLLOWING_BYTES = 2;
constexpr uint8_t KEY_CODES = 0x80;
constexpr uint8_t CHARACTER_SLASH = '/';

struct ShiftState {
    bool leftShift = false, rightShift = false, ctrl = false, alt = false;
    bool capsLock = false, numLock = false;
    bool capsHeld = false, numHeld = false;
    bool extended = false;  // the last byte was E0h
    int skipping = 0;       // bytes of a Pause sequence still to come
};
constinit ShiftState State{};

// The characters each key types on the US layout, without and with Shift:
// the back ends' own layout (platform/host/pc_keys.h), read the other way.
struct Typed {
    char plain = 0;
    char shifted = 0;
};
const std::array<Typed, KEY_CODES>& Layout()
{
    static const std::array<Typed, KEY_CODES> layout = [] {
        std::array<Typed, KEY_CODES> keys{};
        for (int c = ' '; c < 0x7F; ++c) {
            uint8_t code = 0;
            bool shifted = false;
            if (!FindKeyForCharacter(static_cast<char>(c), &code, &shifted) || code >= KEY_CODES)
                continue;
            (shifted ? keys[code].shifted : keys[code].plain) = static_cast<char>(c);
        }
        keys[PC_KEY_SPACE].shifted = ' ';
        return keys;
    }();
    return layout;
}

uint16_t Keystroke(uint8_t scanCode, uint8_t character)
{
    return static_cast<uint16_t>(scanCode << 8 | character);
}

bool Shifted()
{
    return State.leftShift || State.rightShift;
}

// Keys whose state is all they change. True when `scanCode` was one.
bool TrackShiftKey(uint8_t scanCode, bool pressed, bool extended)
{
    switch (scanCode) {
    case PC_KEY_LEFT_SHIFT:
        // E0 2A and E0 AA are the keyboard's own shift around a grey key.
        if (!extended)
            State.leftShift = pressed;
        return true;
    case PC_KEY_RIGHT_SHIFT:
        if (!extended)
            State.rightShift = pressed;
        return true;
    case PC_KEY_LEFT_CTRL:
        State.ctrl = pressed;
        return true;
    case PC_KEY_LEFT_ALT:
        State.alt = pressed;
        return true;
    case PC_KEY_CAPS_LOCK:
        if (pressed && !State.capsHeld)
            State.capsLock = !State.capsLock;
        State.capsHeld = pressed;
        return true;
    case PC_KEY_NUM_LOCK:
        if (pressed && !State.numHeld)
            State.numLock = !State.numLock;
        State.numHeld = pressed;
        return true;
    case PC_KEY_SCROLL_LOCK:
        return true;
    default:
        return false;
    }
}

// The keypad's digit keys, Home to Delete: digits while Num Lock (or Shift
// against it) says so, else the keys printed under them.
bool IsKeypadKey(uint8_t scanCode)
{
    return scanCode >= PC_KEY_KEYPAD_7 && scanCode <= PC_KEY_KEYPAD_PERIOD && scanCode != PC_KEY_KEYPAD_MINUS &&
           scanCode != PC_KEY_KEYPAD_PLUS;
}
constexpr char KEYPAD_DIGITS[] = "789-456+1230.";

// The keystroke of a make code; 0 for none.
uint16_t KeystrokeOfMake(uint8_t scanCode, bool extended)
{
    if (extended) {
        if (scanCode == (PC_KEY_KEYPAD_ENTER & 0x7F))
            return KEYSTROKE_ENTER;
        if (scanCode == (PC_KEY_KEYPAD_DIVIDE & 0x7F))
            return Keystroke(scanCode, CHARACTER_SLASH);
        return IsKeypadKey(scanCode) ? Keystroke(scanCode, 0) : 0;
    }
    if (IsKeypadKey(scanCode)) {
        if (State.numLock != Shifted() && !State.alt && !State.ctrl)
            return Keystroke(scanCode, static_cast<uint8_t>(KEYPAD_DIGITS[scanCode - PC_KEY_KEYPAD_7]));
        return Keystroke(scanCode, 0);
    }
    if (scanCode >= PC_KEY_F1 && scanCode <= PC_KEY_F10)
        return Keystroke(scanCode, 0);
    switch (scanCode) {
    case PC_KEY_F11:
        return KEYSTROKE_F11;
    case PC_KEY_F12:
        return KEYSTROKE_F12;
    case PC_KEY_ESC:
        return KEYSTROKE_ESC;
    case PC_KEY_ENTER:
        return State.ctrl ? Keystroke(scanCode, '\n') : KEYSTROKE_ENTER;
    case PC_KEY_BACKSPACE:
        return KEYSTROKE_BACKSPACE;
    case PC_KEY_TAB:
        return Shifted() ? KEYSTROKE_BACK_TAB : KEYSTROKE_TAB;
    default:
        break;
    }
    const Typed& typed = Layout()[scanCode];
    if (!typed.plain)
        return 0;
    if (State.alt)
        return Keystroke(scanCode, 0);
    const bool letter = typed.plain >= 'a' && typed.plain <= 'z';
    if (State.ctrl)
        return letter ? Keystroke(scanCode, static_cast<uint8_t>(typed.plain - 'a' + 1)) : 0;
    const bool upper = Shifted() != (letter && State.capsLock);
    return Keystroke(scanCode, static_cast<uint8_t>(upper ? typed.shifted : typed.plain));
}

}  // namespace

void BiosKeyboardInterrupt(uint8_t byte)
{
    if (State.skipping > 0) {
        --State.skipping;
        return;
    }
    if (byte == SCAN_CODE_PAUSE) {
        State.skipping = PAUSE_FOLLOWING_BYTES;
        return;
    }
    if (byte == SCAN_CODE_EXTENDED) {
        State.extended = true;
        return;
    }
    const bool extended = State.extended;
    State.extended = false;
    const bool pressed = (byte & SCAN_CODE_BREAK) == 0;
    const auto scanCode = static_cast<uint8_t>(byte & ~SCAN_CODE_BREAK);
    if (TrackShiftKey(scanCode, pressed, extended) || !pressed)
        return;
    if (const uint16_t keystroke = KeystrokeOfMake(scanCode, extended))
        StoreKeystroke(keystroke);
}

void ResetBiosKeyboardState()
{
    State = {};
}
