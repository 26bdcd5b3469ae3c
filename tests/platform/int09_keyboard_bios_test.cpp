// The BIOS's own keyboard interrupt service, as a program without a keyboard
// handler meets it: keys sent to the keyboard controller arrive in the
// keyboard BIOS's buffer as the keystrokes a US keyboard types, with the
// shift keys and the locks; a program's own handler on interrupt 9 takes
// the bytes instead.
#include "platform/int09_keyboard_bios.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/pc_keys.h"
#include "platform/int16_keyboard_bios.h"
#include "platform/interrupts.h"
#include "platform/keyboard_controller.h"
#include "platform/ports.h"
#include "support/fresh_machine.h"

namespace {

class BiosKeyboardTest : public FreshMachine {
protected:
    // Every keystroke waiting in the buffer, read out.
    static std::vector<uint16_t> Keystrokes()
    {
        std::vector<uint16_t> read;
        for (;;) {
            Registers regs{};
            regs.ah = KEYBOARD_BIOS_CHECK;
            RealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, regs);
            if (regs.flags & FLAG_ZERO)
                return read;
            regs.ah = KEYBOARD_BIOS_READ;
            RealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, regs);
            read.push_back(regs.ax);
        }
    }
    static void Tap(uint8_t key)
    {
        SendKey(key, true);
        SendKey(key, false);
    }
    // `key` tapped with `modifier` held.
    static void TapWith(uint8_t modifier, uint8_t key)
    {
        SendKey(modifier, true);
        Tap(key);
        SendKey(modifier, false);
    }
};

TEST_F(BiosKeyboardTest, KeysTypeTheirKeystrokes)
{
    struct Case {
        const char* what;
        void (*press)();
        uint16_t keystroke;
    };
    const Case cases[] = {
        {"a", [] { Tap(PC_KEY_A); }, 0x1E61},
        {"Shift+a", [] { TapWith(PC_KEY_LEFT_SHIFT, PC_KEY_A); }, 0x1E41},
        {"right Shift+1", [] { TapWith(PC_KEY_RIGHT_SHIFT, PC_KEY_1); }, 0x0221},
        {"Ctrl+c", [] { TapWith(PC_KEY_LEFT_CTRL, PC_KEY_C); }, 0x2E03},
        {"Alt+x", [] { TapWith(PC_KEY_LEFT_ALT, PC_KEY_X); }, 0x2D00},
        {"/", [] { Tap(PC_KEY_SLASH); }, 0x352F},
        {"Space", [] { Tap(PC_KEY_SPACE); }, 0x3920},
        {"Enter", [] { Tap(PC_KEY_ENTER); }, KEYSTROKE_ENTER},
        {"keypad Enter", [] { Tap(PC_KEY_KEYPAD_ENTER); }, KEYSTROKE_ENTER},
        {"Tab", [] { Tap(PC_KEY_TAB); }, KEYSTROKE_TAB},
        {"Shift+Tab", [] { TapWith(PC_KEY_LEFT_SHIFT, PC_KEY_TAB); }, 0x0F00},
        {"Esc", [] { Tap(PC_KEY_ESC); }, KEYSTROKE_ESC},
        {"Backspace", [] { Tap(PC_KEY_BACKSPACE); }, KEYSTROKE_BACKSPACE},
        {"Up", [] { Tap(PC_KEY_UP); }, KEYSTROKE_UP},
        {"Down", [] { Tap(PC_KEY_DOWN); }, KEYSTROKE_DOWN},
        {"keypad 2 without Num Lock", [] { Tap(PC_KEY_KEYPAD_2); }, KEYSTROKE_DOWN},
        {"Page Down", [] { Tap(PC_KEY_PAGE_DOWN); }, 0x5100},
        {"F1", [] { Tap(PC_KEY_F1); }, 0x3B00},
        {"F12", [] { Tap(PC_KEY_F12); }, 0x8600},
    };
    for (const Case& c : cases) {
        c.press();
        EXPECT_EQ(Keystrokes(), std::vector<uint16_t>{c.keystroke}) << c.what;
    }
}

TEST_F(BiosKeyboardTest, TheLocksToggleOnTheirPress)
{
    Tap(PC_KEY_CAPS_LOCK);
    Tap(PC_KEY_A);
    TapWith(PC_KEY_LEFT_SHIFT, PC_KEY_A);
    Tap(PC_KEY_1);
    // Held, a lock key repeats its make code and toggles only once.
    SendKey(PC_KEY_NUM_LOCK, true);
    SendKey(PC_KEY_NUM_LOCK, true);
    SendKey(PC_KEY_NUM_LOCK, false);
    Tap(PC_KEY_KEYPAD_8);
    TapWith(PC_KEY_LEFT_SHIFT, PC_KEY_KEYPAD_8);
    // The grey Up key is no digit whatever Num Lock says.
    Tap(PC_KEY_UP);
    EXPECT_EQ(Keystrokes(), (std::vector<uint16_t>{0x1E41, 0x1E61, 0x0231, 0x4838, 0x4800, KEYSTROKE_UP}));
}

// The keyboard's own sequences (Print Screen's fake shifts, Pause) and the
// shift keys type nothing and change nothing that follows.
TEST_F(BiosKeyboardTest, SequencesAndShiftKeysTypeNothing)
{
    for (uint8_t byte : PRINT_SCREEN_MAKE)
        SendScanCode(byte);
    for (uint8_t byte : PRINT_SCREEN_BREAK)
        SendScanCode(byte);
    for (uint8_t byte : PAUSE_MAKE)
        SendScanCode(byte);
    for (uint8_t key : {PC_KEY_LEFT_SHIFT, PC_KEY_RIGHT_CTRL, PC_KEY_RIGHT_ALT, PC_KEY_SCROLL_LOCK})
        Tap(key);
    Tap(PC_KEY_B);
    EXPECT_EQ(Keystrokes(), std::vector<uint16_t>{0x3062});
}

TEST_F(BiosKeyboardTest, AFullBufferLosesTheKeystrokesPastIt)
{
    for (int i = 0; i < KEYBOARD_BIOS_BUFFER_KEYS + 3; ++i)
        Tap(PC_KEY_Z);
    Tap(PC_KEY_Z);
    EXPECT_EQ(Keystrokes(), std::vector<uint16_t>(KEYBOARD_BIOS_BUFFER_KEYS, 0x2C7A));
    // Once read, there is room again.
    Tap(PC_KEY_Q);
    EXPECT_EQ(Keystrokes(), std::vector<uint16_t>{0x1071});
}

std::vector<uint8_t> HandlerSaw;
void RecordingHandler()
{
    HandlerSaw.push_back(InPortByte(KEYBOARD_DATA_PORT));
}

TEST_F(BiosKeyboardTest, AProgramsHandlerTakesTheBytesInstead)
{
    HandlerSaw.clear();
    SetProtectedModeVector(KEYBOARD_INTERRUPT, RecordingHandler);
    Tap(PC_KEY_A);
    SetProtectedModeVector(KEYBOARD_INTERRUPT, nullptr);
    EXPECT_EQ(HandlerSaw, (std::vector<uint8_t>{0x1E, 0x9E}));
    EXPECT_TRUE(Keystrokes().empty());
    // Removed again, the BIOS types once more.
    Tap(PC_KEY_A);
    EXPECT_EQ(Keystrokes(), std::vector<uint16_t>{0x1E61});
}

}  // namespace
