/*
 * Feeds scan codes to the keyboard driver and checks what it keeps from them: a table of the keys
 * now down and a queue of presses. A press sets the key's entry to 1 and queues its code, while a
 * release clears the entry and queues nothing. A key sent after the prefix 0xE0 is filed under its
 * code plus 0x80. The driver tests install the driver in SetUp and remove it in TearDown, and some
 * do so again in between. The last group reads from an empty queue and lets a scripted host supply
 * the key during the wait.
 */
#include "gfx/input/keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/interrupts.h"
#include "platform/keyboard_controller.h"
#include "platform/pic.h"
#include "platform/port61_system.h"
#include "support/fresh_machine.h"

namespace {

// The driver installed on a fresh machine, fed through the keyboard
// controller's port as the keyboard would feed it.
class KeyboardTest : public FreshLibrary {
protected:
    void SetUp() override
    {
        FreshLibrary::SetUp();
        ForgetKeyboardDriver();
        // Taken before the installation, so tests can tell the driver's own locks from those
        // already held.
        locksBefore = TotalLocks();
        InstallKeyboard();
    }
    void TearDown() override
    {
        // Also correct after a test that has already removed the driver, because a second removal
        // does nothing.
        RemoveKeyboard();
        ForgetKeyboardDriver();
        FreshLibrary::TearDown();
    }

    static void Send(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t byte : bytes)
            SendScanCode(byte);
    }

    static std::vector<int> TakeAll()
    {
        std::vector<int> codes;
        // ReadKeyCode waits when the queue is empty, so the count has to be checked before each
        // read.
        while (KeysWaiting())
            codes.push_back(ReadKeyCode());
        return codes;
    }

    int locksBefore = 0;
};

TEST_F(KeyboardTest, ExtendedKeyPressedAndReleased)
{
    // 7 is a value the driver never writes, so a stray press or release of 0x48 would show as 1 or
    // 0.
    KeyState[0x48] = 7;  // the plain key's entry is not touched
    // The prefix adds 0x80 to the make code: 0x48 becomes 0xC8. The release below carries 0xC8 on
    // the wire and must clear that same entry.
    Send({0xE0, 0x48});
    EXPECT_EQ(KeyState[0xC8], 1);
    Send({0xE0, 0xC8});
    EXPECT_EQ(KeyState[0xC8], 0);
    EXPECT_EQ(KeyState[0x48], 7);
    EXPECT_EQ(TakeAll(), std::vector<int>{0xC8});
}

TEST_F(KeyboardTest, FakeShiftAfterThePrefixIsItsOwnKey)
{
    Send({0xE0, 0x2A});
    EXPECT_EQ(KeyState[0xAA], 1);
    EXPECT_EQ(KeyState[0x2A], 0);
    EXPECT_EQ(KeysWaiting(), 1);
    // The character tables hold 0 for 0xAA, and ReadKey returns that. A plain 0x2A would be
    // dropped, and ReadKey would go on waiting for another key.
    EXPECT_EQ(ReadKey(), 0);  // taken, not skipped like a Shift press
    EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(KeyboardTest, ReleasesAreNeverQueued)
{
    // Every break code, 0xE1 included (no prefix but 0xE0 is known), and
    // extended breaks.
    for (int s = 0x80; s <= 0xFF; ++s)
        if (s != 0xE0)
            SendScanCode(static_cast<uint8_t>(s));
    Send({0xE0, 0xD0, 0xE0, 0x9D});
    EXPECT_EQ(KeysWaiting(), 0);
    Send({0x1E, 0x9E, 0x1E});
    EXPECT_EQ(TakeAll(), (std::vector<int>{0x1E, 0x1E}));
}

TEST_F(KeyboardTest, EachByteIsAcknowledgedAndEndsItsInterrupt)
{
    int acknowledged = KeyboardAcknowledgeCount();
    int ended = EndOfInterruptCount();
    // Five bytes mean five interrupts, though they make only two presses and one release. A prefix
    // byte has to be acknowledged like any other.
    Send({0xE0, 0x48, 0xE0, 0xC8, 0x1C});
    EXPECT_EQ(KeyboardAcknowledgeCount() - acknowledged, 5);
    EXPECT_EQ(EndOfInterruptCount() - ended, 5);
    EXPECT_TRUE(InterruptsEnabled());
}

TEST_F(KeyboardTest, AFullQueueStillUpdatesTheKeyTable)
{
    // 255 is the most the queue holds. Its indices run from 0 to 255, and with one slot kept free,
    // equal indices can only mean empty.
    for (int i = 0; i < 255; ++i)
        Send({0x10, 0x90});
    EXPECT_EQ(KeysWaiting(), 255);
    // This press finds no room and its code is lost, but the key table must still show the key as
    // down.
    Send({0x11});
    EXPECT_EQ(KeysWaiting(), 255);
    EXPECT_EQ(KeyState[0x11], 1);
    std::vector<int> codes = TakeAll();
    EXPECT_EQ(codes, std::vector<int>(255, 0x10));
    PushKeyCode(0x05);
    EXPECT_EQ(TakeAll(), std::vector<int>{0x05});
}

TEST_F(KeyboardTest, CountIsTrueAfterTheWriteIndexWraps)
{
    // Counting from 0, the flush leaves both indices at 250. Ten presses take the write index to
    // 260, kept as 4, and 4 - 250 brought back into 0 to 255 is 10.
    for (int i = 0; i < 250; ++i)
        PushKeyCode(0x20);
    FlushKeys();
    EXPECT_EQ(KeysWaiting(), 0);
    for (int i = 0; i < 10; ++i)
        Send({static_cast<uint8_t>(0x02 + i)});
    EXPECT_LT(KeyboardBlock.writeIndex, KeyboardBlock.readIndex);  // wrapped
    EXPECT_EQ(KeysWaiting(), 10);
    EXPECT_EQ(ReadKeyCode(), 0x02);
    EXPECT_EQ(KeysWaiting(), 9);
    EXPECT_EQ(KeyboardBlock.writeIndex & ~0xFFu, 0u);
    EXPECT_EQ(KeyboardBlock.readIndex & ~0xFFu, 0u);
}

TEST_F(KeyboardTest, ShiftedLetterThroughReadKeyAndReadKeyCode)
{
    Send({0x2A, 0x1E, 0x9E, 0xAA});
    EXPECT_EQ(TakeAll(), (std::vector<int>{0x2A, 0x1E}));
    Send({0x2A, 0x1E});
    EXPECT_EQ(ReadKey(), 'A');  // the Shift press went silently
    EXPECT_EQ(KeysWaiting(), 0);
    // 0xAA lets the left Shift go before 0x36 presses the right one, so the '!' can come only from
    // the right Shift.
    Send({0x9E, 0xAA, 0x36, 0x02});
    EXPECT_EQ(ReadKey(), '!');  // right Shift too
    Send({0xB6, 0x02});
    EXPECT_EQ(ReadKey(), '1');
}

TEST_F(KeyboardTest, FlushAndClear)
{
    Send({0x1E, 0x30});
    FlushKeys();
    EXPECT_EQ(KeysWaiting(), 0);
    EXPECT_EQ(KeyState[0x30], 1);
    ClearKeyState();
    EXPECT_EQ(KeyState[0x1E], 0);
    EXPECT_EQ(KeyState[0x30], 0);
    // Interrupts must be on again after both calls, or no later byte would reach the driver.
    EXPECT_TRUE(InterruptsEnabled());
}

TEST_F(KeyboardTest, BytesArrivingWhileInterruptsAreDisabledWaitForTheEnable)
{
    DisableInterrupts();
    // The bytes must be delivered in order once interrupts return. Without its prefix, 0x50 would
    // be queued as itself and not as 0xD0.
    Send({0xE0, 0x50, 0x1C});
    EXPECT_EQ(KeysWaiting(), 0);
    EnableInterrupts();
    EXPECT_EQ(TakeAll(), (std::vector<int>{0xD0, 0x1C}));
}

TEST_F(KeyboardTest, LocksWhileInstalledAndBalancesOnRemove)
{
    auto block = reinterpret_cast<LinearAddress>(&KeyboardBlock);
    // The handler touches this block during an interrupt, when a page fault cannot be served, so
    // the memory must stay locked while the driver is installed.
    EXPECT_EQ(LockCount(block, sizeof KeyboardBlock), 1);
    EXPECT_EQ(TotalLocks(), locksBefore + 2);  // the block and the handler's code
    RemoveKeyboard();
    EXPECT_EQ(TotalLocks(), locksBefore);
    EXPECT_EQ(LockCount(block, sizeof KeyboardBlock), 0);
}

TEST_F(KeyboardTest, AFailingLockDoesNotStopTheInstallation)
{
    RemoveKeyboard();
    FailLockCalls(true);
    InstallKeyboard();
    FailLockCalls(false);
    EXPECT_EQ(GetProtectedModeVector(9), KeyboardHandler);
    Send({0x1E});
    EXPECT_EQ(KeyState[0x1E], 1);
    EXPECT_EQ(TotalLocks(), locksBefore);
}

// Does nothing, because the test only compares its address.
void PreviousHandler() {}

TEST_F(KeyboardTest, InstallTwiceSavesThePreviousHandlerOnce)
{
    // The fixture's installation is undone first, so that the next one finds PreviousHandler on
    // vector 9 and saves it.
    RemoveKeyboard();
    SetProtectedModeVector(9, PreviousHandler);
    KeyState[0x1E] = 1;  // held before installation
    InstallKeyboard();
    EXPECT_EQ(KeyState[0x1E], 0);  // cleared by installation
    // If this call saved the vector again it would save KeyboardHandler itself, and the removal
    // would then leave the driver in place.
    InstallKeyboard();
    EXPECT_EQ(GetProtectedModeVector(9), KeyboardHandler);
    EXPECT_EQ(TotalLocks(), locksBefore + 2);
    RemoveKeyboard();
    EXPECT_EQ(GetProtectedModeVector(9), PreviousHandler);
    EXPECT_EQ(TotalLocks(), locksBefore);
    RemoveKeyboard();  // not installed: nothing
    EXPECT_EQ(GetProtectedModeVector(9), PreviousHandler);
    EXPECT_EQ(TotalLocks(), locksBefore);
}

TEST_F(KeyboardTest, QueueAndKeyTableSurviveRemoveAndInstall)
{
    Send({0x1E});
    RemoveKeyboard();
    EXPECT_EQ(KeyState[0x1E], 1);
    EXPECT_EQ(KeysWaiting(), 1);
    InstallKeyboard();
    // The table is cleared because a key let go while the driver was out would otherwise stay
    // marked as down. Presses already queued are kept.
    EXPECT_EQ(KeyState[0x1E], 0);
    EXPECT_EQ(KeysWaiting(), 1);
}

struct Characters {
    int code;
    int plain;
    int shifted;
};

TEST(KeyToAsciiTables, HoldTheUsLayoutAndTheirPlainValues)
{
    // 0 means the key has no character, as for Shift at 0x2A and 0x36. Shift with Tab (0x0F) gives
    // 15 instead of 9, and the keypad's 7 at 0x47 is the same either way.
    const Characters cases[] = {
        {0x01, 27, 27},    {0x02, '1', '!'},  {0x03, '2', '@'},  {0x0B, '0', ')'},
        {0x0C, '-', '_'},  {0x0D, '=', '+'},  {0x0E, 8, 8},      {0x0F, 9, 15},
        {0x10, 'q', 'Q'},  {0x19, 'p', 'P'},  {0x1A, '[', '{'},  {0x1B, ']', '}'},
        {0x1C, 13, 13},    {0x1D, 0, 0},      {0x1E, 'a', 'A'},  {0x26, 'l', 'L'},
        {0x27, ';', ':'},  {0x28, '\'', '"'}, {0x29, '`', '~'},  {0x2A, 0, 0},
        {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},  {0x32, 'm', 'M'},  {0x33, ',', '<'},
        {0x34, '.', '>'},  {0x35, '/', '?'},  {0x36, 0, 0},      {0x37, '*', '*'},
        {0x38, 0, 0},      {0x39, ' ', ' '},  {0x3A, 0, 0},      {0x3B, 0, 0},
        {0x3D, 61, 86},    {0x3E, 62, 87},    {0x3F, 63, 88},    {0x40, 0, 0},
        {0x47, '7', '7'},  {0x4A, '-', '-'},  {0x4E, '+', '+'},  {0x52, '0', '0'},
        {0x53, '.', '.'},  {0x54, 133, 133},  {0x55, 134, 134},  {0x56, 0, 0},
        {0x9C, 0, 0},      {0xB5, 0, 0},      {0xC8, 0, 0},      {0xFF, 0, 0},
    };
    for (const Characters& c : cases) {
        EXPECT_EQ(KeyToAscii[c.code], c.plain) << "code " << c.code;
        EXPECT_EQ(KeyToAsciiShifted[c.code], c.shifted) << "code " << c.code;
    }
    // The OR is 0 only when both entries are. ReadKey therefore gives 0 for each extended key,
    // keypad Enter (0x9C) included.
    for (int code = 0x80; code < KEY_CODES; ++code)
        EXPECT_EQ(KeyToAscii[code] | KeyToAsciiShifted[code], 0) << "code " << code;
}

TEST(KeyboardBlockLayout, TheTablesCloseTheLockedBlock)
{
    // KeyState opens the block and the shifted table ends exactly at its last byte, so one lock
    // over the block's address and size covers both.
    auto start = reinterpret_cast<const uint8_t*>(&KeyboardBlock);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(KeyState), start);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(KeyToAsciiShifted) + KEY_CODES, start + sizeof KeyboardBlock);
}

// The key waits go through the platform's idle wait, so a scripted key that
// comes some ticks later reaches them.
class KeyWaitTest : public KeyboardTest {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side from sharing a script. The file
        // itself is written later, by the test, before its first read.
        script = testing::TempDir() + "keyboard_wait_script-" + std::to_string(getpid()) + ".txt";
        setenv("KELP_INPUT", script.c_str(), 1);
        ChooseHost("headless");
        KeyboardTest::SetUp();
    }
    void TearDown() override
    {
        KeyboardTest::TearDown();
        unsetenv("KELP_INPUT");
        std::remove(script.c_str());
    }
    void WriteScript(const char* text)
    {
        std::FILE* file = std::fopen(script.c_str(), "w");
        // A fatal assertion returns only from this function, so the calling test would carry on
        // without a script.
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
    }
    std::string script;
};

TEST_F(KeyWaitTest, ReadKeyCodeWaitsThroughTheIdleWait)
{
    WriteScript("wait 5\nkey Down\n");
    EXPECT_EQ(ReadKeyCode(), 0xD0);
    EXPECT_GE(MachineTicks(), 6u);
}

TEST_F(KeyWaitTest, ReadKeySkipsShiftWhileWaiting)
{
    // A capital Q needs Shift, so the Shift press arrives first and ReadKey must go back to
    // waiting instead of returning 0 for it.
    WriteScript("wait 2\ntype Q\n");
    EXPECT_EQ(ReadKey(), 'Q');
}

TEST_F(KeyWaitTest, AClosedWindowEndsTheWaitWithEsc)
{
    WriteScript("wait 3\nclose\n");
    EXPECT_EQ(ReadKeyCode(), 0x01);
    EXPECT_TRUE(HostCloseRequested());
    // Nothing new was scripted, so the close request stays in force and ends later waits too, here
    // as the character of Esc.
    EXPECT_EQ(ReadKey(), 27);
}

}  // namespace
