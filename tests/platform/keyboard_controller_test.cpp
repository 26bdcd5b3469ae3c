/*
 * Sends scan codes into the emulated keyboard controller and checks which bytes an interrupt 9
 * handler gets from port 60h, in which order and after how many interrupts. The handlers append
 * what they see to vectors at namespace scope, which outlive a test, so a test clears the ones it
 * compares before it sends anything. While interrupts are disabled the bytes pile up in the
 * controller; enabling them delivers the backlog before the call returns, so results can be
 * checked straight afterwards.
 */
#include "platform/keyboard_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/interrupts.h"
#include "platform/ports.h"
#include "support/fresh_machine.h"

namespace {

using KeyboardControllerTest = FreshMachine;

// What an interrupt 9 handler saw: one port 60h read per interrupt.
std::vector<uint8_t> Read;

void ReadingHandler()
{
    Read.push_back(InPortByte(KEYBOARD_DATA_PORT));
}

// Bit 7 of `code` marks a key sent with the E0h prefix, and a release sets bit 7 of the byte that
// is sent. So 1Eh released gives 9Eh, while C8h gives E0h 48h when pressed and E0h C8h when
// released.
struct KeyBytes {
    uint8_t code;
    bool pressed;
    std::vector<uint8_t> bytes;
};

TEST_F(KeyboardControllerTest, KeysBecomeTheirMakeAndBreakBytesOneInterruptEach)
{
    // Code 80h is the edge case: its low seven bits are 0, yet the prefix and a 00h byte must both
    // arrive.
    const KeyBytes cases[] = {
        {0x1E, true, {0x1E}},          {0x1E, false, {0x9E}},       {0x01, true, {0x01}},
        {0xC8, true, {0xE0, 0x48}},    {0xC8, false, {0xE0, 0xC8}}, {0x9D, true, {0xE0, 0x1D}},
        {0xD3, false, {0xE0, 0xD3}},   {0x80, true, {0xE0, 0x00}},
    };
    SetProtectedModeVector(KEYBOARD_INTERRUPT, ReadingHandler);
    for (const KeyBytes& key : cases) {
        Read.clear();
        SendKey(key.code, key.pressed);
        EXPECT_EQ(Read, key.bytes) << "key code " << int(key.code) << (key.pressed ? " pressed" : " released");
        EXPECT_EQ(ScanCodesWaiting(), 0);
    }
}

TEST_F(KeyboardControllerTest, BytesWaitWhileInterruptsAreDisabledAndThenComeInOrder)
{
    Read.clear();
    SetProtectedModeVector(KEYBOARD_INTERRUPT, ReadingHandler);
    DisableInterrupts();
    SendKey(0xC8, true);
    SendKey(0xC8, false);
    SendScanCode(0x1C);
    EXPECT_TRUE(Read.empty());
    // Two bytes for the press, two for the release and one raw scan code.
    EXPECT_EQ(ScanCodesWaiting(), 5);
    EnableInterrupts();
    EXPECT_EQ(Read, (std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0xC8, 0x1C}));
    EXPECT_EQ(ScanCodesWaiting(), 0);
}

// The next byte asserts the line only once the handler has taken the one in
// the output buffer, so a handler that runs with interrupts disabled is not
// entered again before it has read its byte.
std::vector<bool> PendingBeforeRead;
std::vector<bool> PendingAfterRead;

void CheckingHandler()
{
    // With interrupts off, a request raised by the read below stays pending, where the next line
    // can sample it, and does not enter the handler again.
    DisableInterrupts();
    PendingBeforeRead.push_back(InterruptPending(KEYBOARD_INTERRUPT));
    Read.push_back(InPortByte(KEYBOARD_DATA_PORT));
    PendingAfterRead.push_back(InterruptPending(KEYBOARD_INTERRUPT));
    EnableInterrupts();
}

TEST_F(KeyboardControllerTest, NextByteIsRaisedOnlyAfterTheHandlerReadThePrevious)
{
    Read.clear();
    PendingBeforeRead.clear();
    PendingAfterRead.clear();
    SetProtectedModeVector(KEYBOARD_INTERRUPT, CheckingHandler);
    DisableInterrupts();
    SendScanCode(0xE0);
    SendScanCode(0x50);
    EnableInterrupts();
    EXPECT_EQ(Read, (std::vector<uint8_t>{0xE0, 0x50}));
    EXPECT_EQ(PendingBeforeRead, (std::vector<bool>{false, false}));
    // Taking E0h raises the request for 50h, hence true; taking 50h leaves nothing to raise, hence
    // false. The request being served no longer counts as pending, so both samples before the
    // reads are false.
    EXPECT_EQ(PendingAfterRead, (std::vector<bool>{true, false}));
}

TEST_F(KeyboardControllerTest, ReadingWithNothingNewGivesTheLastByteAgain)
{
    SetProtectedModeVector(KEYBOARD_INTERRUPT, ReadingHandler);
    EXPECT_EQ(InPortByte(KEYBOARD_DATA_PORT), 0x00);
    // Interrupts are enabled, so the handler has already taken 39h when this returns; both direct
    // reads below repeat it.
    SendScanCode(0x39);
    EXPECT_EQ(InPortByte(KEYBOARD_DATA_PORT), 0x39);
    EXPECT_EQ(InPortByte(KEYBOARD_DATA_PORT), 0x39);
}

TEST_F(KeyboardControllerTest, WithoutAProgramHandlerTheBiosTakesTheBytes)
{
    Read.clear();
    // Both bytes must be consumed although no vector is set, or they would come out ahead of 30h
    // once the handler is installed.
    SendKey(0x1E, true);
    SendKey(0x1E, false);
    EXPECT_EQ(ScanCodesWaiting(), 0);
    SetProtectedModeVector(KEYBOARD_INTERRUPT, ReadingHandler);
    SendKey(0x30, true);
    EXPECT_EQ(Read, std::vector<uint8_t>{0x30});
}

// A request held while the vector was emptied is dropped by the interrupt
// controller model; the byte it was for must not wedge the keyboard.
TEST_F(KeyboardControllerTest, AByteWhoseRequestWasLostIsRaisedAgain)
{
    Read.clear();
    SetProtectedModeVector(KEYBOARD_INTERRUPT, ReadingHandler);
    DisableInterrupts();
    SendScanCode(0x1E);
    // With the vector empty, enabling interrupts loses the request for 1Eh but not the byte. The
    // next byte sent must bring out both, the older one first.
    SetProtectedModeVector(KEYBOARD_INTERRUPT, nullptr);
    EnableInterrupts();
    SetProtectedModeVector(KEYBOARD_INTERRUPT, ReadingHandler);
    SendScanCode(0x9E);
    EXPECT_EQ(Read, (std::vector<uint8_t>{0x1E, 0x9E}));
}

TEST_F(KeyboardControllerTest, AFullFifoLosesFurtherBytes)
{
    Read.clear();
    SetProtectedModeVector(KEYBOARD_INTERRUPT, ReadingHandler);
    DisableInterrupts();
    for (int i = 0; i < KEYBOARD_FIFO_SIZE + 10; ++i)
        SendScanCode(static_cast<uint8_t>(i));
    EXPECT_EQ(ScanCodesWaiting(), KEYBOARD_FIFO_SIZE);
    EnableInterrupts();
    ASSERT_EQ(Read.size(), size_t(KEYBOARD_FIFO_SIZE));
    // Each byte's value is its place in the sending order, so this last value shows that the FIFO
    // kept the oldest bytes and dropped the ten newest.
    EXPECT_EQ(Read.back(), uint8_t(KEYBOARD_FIFO_SIZE - 1));
}

}  // namespace
