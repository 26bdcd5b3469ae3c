// The keys a terminal sends as the keystrokes a PC keyboard gives for them:
// scan code and character, 0 for the character of an extended key, as the
// keyboard BIOS hands them to the console.
#define NCURSES_NOMACROS
#include <curses.h>

#include <gtest/gtest.h>

#include "platform/host/terminal/terminal.h"

namespace {

TEST(TerminalKeysTest, KeysBecomeTheirPcKeystrokes)
{
    struct Case {
        int key;
        bool alt;
        uint16_t keystroke;
    };
    const Case cases[] = {
        {KEY_UP, false, 0x4800},     {KEY_DOWN, false, 0x5000},   {KEY_LEFT, false, 0x4B00},
        {KEY_RIGHT, false, 0x4D00},  {KEY_HOME, false, 0x4700},   {KEY_END, false, 0x4F00},
        {KEY_PPAGE, false, 0x4900},  {KEY_NPAGE, false, 0x5100},  {KEY_IC, false, 0x5200},
        {KEY_DC, false, 0x5300},     {KEY_F(1), false, 0x3B00},   {KEY_F(10), false, 0x4400},
        {KEY_F(11), false, 0x8500},  {KEY_F(12), false, 0x8600},  {KEY_BTAB, false, 0x0F00},
        {'\r', false, 0x1C0D},       {'\n', false, 0x1C0D},       {KEY_ENTER, false, 0x1C0D},
        {27, false, 0x011B},         {'\t', false, 0x0F09},       {127, false, 0x0E08},
        {KEY_BACKSPACE, false, 0x0E08}, {'a', false, 0x1E61},     {'A', false, 0x1E41},
        {'1', false, 0x0231},        {'!', false, 0x0221},        {' ', false, 0x3920},
        {'/', false, 0x352F},        {1, false, 0x1E01},          {26, false, 0x2C1A},
        {'x', true, 0x2D00},         {'1', true, 0x0200},         {KEY_UP, true, 0x4800},
        {KEY_MOUSE, false, 0},       {0xE9, false, 0},            {KEY_F(20), false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeystrokeOfTerminalKey(c.key, c.alt), c.keystroke) << "key " << c.key << (c.alt ? " with Alt" : "");
}

}  // namespace
