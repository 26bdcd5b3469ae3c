// Keys read from the terminal as the keystrokes a PC keyboard gives for
// them: the character with its key's scan code, or 0 and the scan code of
// an extended key.
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/host/pc_keys.h"
#include "platform/host/terminal/terminal.h"
#include "platform/int16_keyboard_bios.h"

namespace {

struct NamedKeystroke {
    int key;
    uint16_t keystroke;
};

constexpr uint16_t Extended(uint8_t scanCode)
{
    return static_cast<uint16_t>(scanCode << 8);
}

const NamedKeystroke CURSES_KEYS[] = {
    {KEY_UP, KEYSTROKE_UP},
    {KEY_DOWN, KEYSTROKE_DOWN},
    {KEY_LEFT, KEYSTROKE_LEFT},
    {KEY_RIGHT, KEYSTROKE_RIGHT},
    {KEY_HOME, Extended(PC_KEY_HOME & 0x7F)},
    {KEY_END, Extended(PC_KEY_END & 0x7F)},
    {KEY_PPAGE, Extended(PC_KEY_PAGE_UP & 0x7F)},
    {KEY_NPAGE, Extended(PC_KEY_PAGE_DOWN & 0x7F)},
    {KEY_IC, Extended(PC_KEY_INSERT & 0x7F)},
    {KEY_DC, Extended(PC_KEY_DELETE & 0x7F)},
    {KEY_ENTER, KEYSTROKE_ENTER},
    {KEY_BACKSPACE, KEYSTROKE_BACKSPACE},
    {KEY_BTAB, KEYSTROKE_BACK_TAB},
    {KEY_F(11), KEYSTROKE_F11},
    {KEY_F(12), KEYSTROKE_F12},
};

constexpr int CHARACTER_DELETE = 127;

// The scan code of the key that types `character` on the US layout, 0 when
// none does.
uint8_t ScanCodeOf(int character)
{
    uint8_t code = 0;
    bool shifted = false;
    if (character < 0 || character > 0x7F || !FindKeyForCharacter(static_cast<char>(character), &code, &shifted))
        return 0;
    return code;
}

}  // namespace

uint16_t KeystrokeOfTerminalKey(int key, bool alt)
{
    for (const NamedKeystroke& named : CURSES_KEYS)
        if (named.key == key)
            return named.keystroke;
    if (key >= KEY_F(1) && key <= KEY_F(10))
        return Extended(static_cast<uint8_t>(PC_KEY_F1 + (key - KEY_F(1))));
    if (alt) {
        // Alt with a key gives the key's scan code and no character.
        const uint8_t scanCode = ScanCodeOf(key);
        return scanCode ? Extended(scanCode) : 0;
    }
    switch (key) {
    case '\r':
    case '\n':
        return KEYSTROKE_ENTER;
    case CHARACTER_ESC:
        return KEYSTROKE_ESC;
    case '\b':
    case CHARACTER_DELETE:
        return KEYSTROKE_BACKSPACE;
    case '\t':
        return KEYSTROKE_TAB;
    default:
        break;
    }
    if (key >= 1 && key <= 26) {
        // Ctrl with a letter: the letter's key and the control character.
        return static_cast<uint16_t>(ScanCodeOf('a' + key - 1) << 8 | key);
    }
    if (key >= ' ' && key < CHARACTER_DELETE)
        return static_cast<uint16_t>(ScanCodeOf(key) << 8 | key);
    return 0;
}
