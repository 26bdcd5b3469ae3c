// The runtime's console on the substitute PC: text written into the cells at
// B8000h in the current attribute, the cursor moved and hidden through the
// video BIOS, scrolling at the bottom, and keys read through the keyboard
// BIOS with the 0 before an extended key's scan code; the console's back
// end taken on the first key read and given back on release.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/host.h"
#include "platform/int16_keyboard_bios.h"
#include "platform/interrupts.h"
#include "platform/text_screen.h"
#include "support/console_host.h"
#include "support/fresh_machine.h"

namespace {

class ConsoleTest : public FreshMachine {
protected:
    void TearDown() override
    {
        TestConsoleHost::StopUsing();
        ClearHostCloseRequest();
        FreshMachine::TearDown();
    }
    static std::string Row(int row)
    {
        std::string text;
        for (int column = 0; column < TEXT_SCREEN_COLUMNS; ++column)
            text += static_cast<char>(TextScreenCells()[row * TEXT_SCREEN_COLUMNS + column].character);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    static uint8_t AttributeAt(int column, int row)
    {
        return TextScreenCells()[(row - 1) * TEXT_SCREEN_COLUMNS + column - 1].attribute;
    }
};

TEST_F(ConsoleTest, TextGoesIntoTheCellsAtTheCursorInTheAttribute)
{
    MoveConsoleCursor(4, 3);
    SetConsoleAttribute(0x47);
    PutConsoleText("ab");
    SetConsoleAttribute(0x07);
    EXPECT_EQ(PrintConsole("%c:", 'A' + 2), 2);
    EXPECT_EQ(Row(2), "   abC:");
    EXPECT_EQ(AttributeAt(4, 3), 0x47);
    EXPECT_EQ(AttributeAt(5, 3), 0x47);
    EXPECT_EQ(AttributeAt(6, 3), 0x07);
    EXPECT_EQ(TextScreenCursor().column, 7);
    EXPECT_EQ(TextScreenCursor().row, 2);
    // A place off the screen is ignored.
    MoveConsoleCursor(81, 1);
    MoveConsoleCursor(1, 0);
    EXPECT_EQ(TextScreenCursor().column, 7);
}

TEST_F(ConsoleTest, ClearingBlanksEveryCellInTheAttributeAndHomesTheCursor)
{
    PutConsoleText("hello");
    SetConsoleAttribute(0x1F);
    ClearConsole();
    for (int i = 0; i < TEXT_SCREEN_CELLS; ++i) {
        ASSERT_EQ(TextScreenCells()[i].character, ' ');
        ASSERT_EQ(TextScreenCells()[i].attribute, 0x1F);
    }
    EXPECT_EQ(TextScreenCursor().column, 0);
    EXPECT_EQ(TextScreenCursor().row, 0);
}

// The 80th character ends its row; past the last row the screen scrolls up.
TEST_F(ConsoleTest, TextWrapsAtTheRowsEndAndScrollsAtTheBottom)
{
    PutConsoleText(std::string(80, '_').c_str());
    EXPECT_EQ(TextScreenCursor().column, 0);
    EXPECT_EQ(TextScreenCursor().row, 1);
    MoveConsoleCursor(1, 25);
    PutConsoleText("last");
    PutConsoleText("\r\nnext");
    EXPECT_EQ(Row(0), "");
    EXPECT_EQ(Row(23), "last");
    EXPECT_EQ(Row(24), "next");
    EXPECT_EQ(TextScreenCursor().row, 24);
    MoveConsoleCursor(1, 1);
    PutConsoleText("ab\bc\a");
    EXPECT_EQ(Row(0), "ac");
}

TEST_F(ConsoleTest, TheCursorHidesAndShows)
{
    SetConsoleCursorVisible(false);
    EXPECT_FALSE(TextScreenCursor().visible);
    SetConsoleCursorVisible(true);
    EXPECT_TRUE(TextScreenCursor().visible);
}

TEST_F(ConsoleTest, AnExtendedKeyReadsAsZeroThenItsScanCode)
{
    TestConsoleHost::Use({});
    StoreKeystroke(KEYSTROKE_DOWN);
    StoreKeystroke(KEYSTROKE_TAB);
    StoreKeystroke(0x1E61);  // a
    EXPECT_TRUE(ConsoleKeyWaiting());
    EXPECT_EQ(ReadConsoleKey(), 0);
    EXPECT_TRUE(ConsoleKeyWaiting()) << "the scan code is still to come";
    EXPECT_EQ(ReadConsoleKey(), 0x50);
    EXPECT_EQ(ReadConsoleKey(), 9);
    EXPECT_EQ(ReadConsoleKey(), 'a');
    EXPECT_FALSE(ConsoleKeyWaiting());
}

// The read waits, pumping the console's back end, which types the keys.
TEST_F(ConsoleTest, AKeyReadTakesTheConsoleAndWaitsForItsKeys)
{
    TestConsoleHost::Use({KEYSTROKE_ENTER, KEYSTROKE_UP});
    EXPECT_EQ(ReadConsoleKey(), 13);
    EXPECT_EQ(TestConsoleHost::opened, 1);
    EXPECT_NE(ConsoleHost(), nullptr);
    EXPECT_EQ(ReadConsoleKey(), 0);
    EXPECT_EQ(ReadConsoleKey(), 0x48);
    // Out of keys, the back end asks the program to end: Esc.
    EXPECT_EQ(ReadConsoleKey(), 27);
    EXPECT_EQ(TestConsoleHost::screens.size(), 3u);
    ReleaseConsole();
    EXPECT_EQ(TestConsoleHost::closed, 1);
    EXPECT_EQ(ConsoleHost(), nullptr);
}

TEST_F(ConsoleTest, WithoutABackEndTheConsoleCannotOpen)
{
    UseConsoleHost(nullptr);
    char why[64] = "";
    EXPECT_EQ(OpenConsole(why, sizeof why), -1);
    EXPECT_STREQ(why, "the console has no back end");
    EXPECT_EQ(OpenConsole(nullptr, 0), -1);
}

// The keyboard BIOS holds 15 keystrokes; a 16th is refused, and function 01h
// shows the next one without taking it.
TEST_F(ConsoleTest, TheKeyboardBiosBufferHoldsFifteenKeystrokes)
{
    for (uint16_t k = 1; k <= 16; ++k) {
        Registers regs{};
        regs.ah = KEYBOARD_BIOS_STORE;
        regs.cx = k;
        RealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, regs);
        EXPECT_EQ(regs.al, k <= 15 ? 0 : 1) << k;
    }
    for (uint16_t k = 1; k <= 15; ++k) {
        Registers check{};
        check.ah = KEYBOARD_BIOS_CHECK;
        RealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, check);
        EXPECT_EQ(check.flags & FLAG_ZERO, 0);
        EXPECT_EQ(check.ax, k);
        Registers read{};
        read.ah = KEYBOARD_BIOS_READ;
        RealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, read);
        EXPECT_EQ(read.ax, k);
    }
    Registers check{};
    check.ah = KEYBOARD_BIOS_CHECK;
    RealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, check);
    EXPECT_NE(check.flags & FLAG_ZERO, 0);
}

}  // namespace
