#include "gfx/input/keyboard.h"

#include <cstring>

#include "gfx/display/locked_memory.h"
#include "platform/interrupts.h"
#include "platform/ports.h"

namespace {

constexpr uint16_t KEYBOARD_PORT = 0x60;
constexpr uint16_t SYSTEM_CONTROL_PORT = 0x61;
constexpr uint8_t KEYBOARD_ACKNOWLEDGE = 0x80;
constexpr uint16_t PIC_COMMAND_PORT = 0x20;
constexpr uint8_t END_OF_INTERRUPT = 0x20;
constexpr uint8_t EXTENDED_PREFIX = 0xE0;
constexpr int KEYBOARD_VECTOR = 9;

// Runs of consecutive key codes and the characters they give without and
// with Shift.
struct KeyCharacters {
    uint8_t first;
    const char* plain;
    const char* shifted;
};

constexpr KeyCharacters US_KEYS[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x37, "*", "*"},
    {0x39, " ", " "},
    {0x47, "789-456+1230.", "789-456+1230."},
};

// Entries that are values rather than the key's character: Esc, Backspace,
// Tab (15 with Shift), Enter, F3-F5 and codes 0x54 and 0x55.
struct KeyValues {
    uint8_t code;
    uint8_t plain;
    uint8_t shifted;
};

constexpr KeyValues KEY_VALUES[] = {
    {0x01, 27, 27}, {0x0E, 8, 8},   {0x0F, 9, 15},    {0x1C, 13, 13},   {0x3D, 61, 86},
    {0x3E, 62, 87}, {0x3F, 63, 88}, {0x54, 133, 133}, {0x55, 134, 134},
};

constexpr KeyboardData PowerOnKeyboard()
{
    KeyboardData block{};
    for (const KeyCharacters& run : US_KEYS) {
        for (int i = 0; run.plain[i]; ++i) {
            block.keyToAscii[run.first + i] = static_cast<uint8_t>(run.plain[i]);
            block.keyToAsciiShifted[run.first + i] = static_cast<uint8_t>(run.shifted[i]);
        }
    }
    for (const KeyValues& entry : KEY_VALUES) {
        block.keyToAscii[entry.code] = entry.plain;
        block.keyToAsciiShifted[entry.code] = entry.shifted;
    }
    return block;
}

// The end of KeyboardHandler's code (defined right after it).
void KeyboardHandlerEnd();

size_t HandlerLength()
{
    return CodeLength(reinterpret_cast<const void*>(KeyboardHandler),
                      reinterpret_cast<const void*>(KeyboardHandlerEnd));
}

}  // namespace

constinit KeyboardData KeyboardBlock = PowerOnKeyboard();

uint8_t (&KeyState)[KEY_CODES] = KeyboardBlock.keyState;
uint8_t (&KeyQueue)[KEY_CODES] = KeyboardBlock.keyQueue;
const uint8_t (&KeyToAscii)[KEY_CODES] = KeyboardBlock.keyToAscii;
const uint8_t (&KeyToAsciiShifted)[KEY_CODES] = KeyboardBlock.keyToAsciiShifted;

// Runs at interrupt time and touches only the locked block and ports.
void KeyboardHandler()
{
    KeyboardData& k = KeyboardBlock;
    // The registers and the data selector are the interrupt entry's business
    // on this machine; what is left of step one is the interrupt flag.
    DisableInterrupts();
    uint8_t s = InPortByte(KEYBOARD_PORT);
    uint8_t control = InPortByte(SYSTEM_CONTROL_PORT);
    OutPortByte(SYSTEM_CONTROL_PORT, control | KEYBOARD_ACKNOWLEDGE);
    OutPortByte(SYSTEM_CONTROL_PORT, control & ~KEYBOARD_ACKNOWLEDGE);
    if (s == EXTENDED_PREFIX) {
        k.extendedPrefix = 1;
    } else {
        uint8_t code = s & 0x7F;
        if (k.extendedPrefix) {
            k.extendedPrefix = 0;
            code += 0x80;
        }
        bool pressed = !(s & 0x80);
        k.keyState[code] = pressed ? 1 : 0;
        // Releases are never queued. A full queue loses the press.
        if (pressed) {
            k.keyQueue[k.writeIndex] = code;
            k.writeIndex = (k.writeIndex + 1) & 0xFF;
            if (k.writeIndex == k.readIndex)
                k.writeIndex = (k.writeIndex - 1) & 0xFF;
        }
    }
    OutPortByte(PIC_COMMAND_PORT, END_OF_INTERRUPT);
    EnableInterrupts();
}

namespace {
void KeyboardHandlerEnd() {}
}  // namespace

void InstallKeyboard()
{
    KeyboardData& k = KeyboardBlock;
    if (k.installed)
        return;
    k.savedHandler = GetProtectedModeVector(KEYBOARD_VECTOR);
    LockData(&KeyboardBlock, sizeof KeyboardBlock);
    LockCode(reinterpret_cast<const void*>(KeyboardHandler), HandlerLength());
    ClearKeyState();
    SetProtectedModeVector(KEYBOARD_VECTOR, KeyboardHandler);
    k.installed = 1;
}

void RemoveKeyboard()
{
    KeyboardData& k = KeyboardBlock;
    if (!k.installed)
        return;
    SetProtectedModeVector(KEYBOARD_VECTOR, k.savedHandler);
    UnlockData(&KeyboardBlock, sizeof KeyboardBlock);
    UnlockCode(reinterpret_cast<const void*>(KeyboardHandler), HandlerLength());
    k.installed = 0;
}

void ClearKeyState()
{
    DisableInterrupts();
    std::memset(KeyboardBlock.keyState, 0, sizeof KeyboardBlock.keyState);
    EnableInterrupts();
}

void ForgetKeyboardDriver()
{
    KeyboardData& k = KeyboardBlock;
    std::memset(k.keyState, 0, sizeof k.keyState);
    std::memset(k.keyQueue, 0, sizeof k.keyQueue);
    k.readIndex = 0;
    k.writeIndex = 0;
    k.extendedPrefix = 0;
    k.installed = 0;
    k.savedHandler = nullptr;
}
