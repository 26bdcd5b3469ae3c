#include "platform/int33_mouse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "support/fresh_machine.h"

namespace {

// The arguments skip BX because no call here needs it. Function 000Ch takes the handler's address
// in ES:DX, which is why ES can be given.
Registers MouseCall(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0)
{
    Registers regs{};
    regs.ax = ax;
    regs.cx = cx;
    regs.dx = dx;
    regs.es = es;
    RealModeInterrupt(MOUSE_DRIVER_INTERRUPT, regs);
    return regs;
}

// The registers a handler is called with: AX the events, BX the buttons held afterwards, CX and DX
// the position.
struct Event {
    uint16_t ax, bx, cx, dx;
    bool operator==(const Event&) const = default;
};

std::vector<Event> Events;

void RecordEvent(Registers& regs)
{
    Events.push_back({regs.ax, regs.bx, regs.cx, regs.dx});
}

class MouseDriverTest : public FreshMachine {
protected:
    void SetUp() override
    {
        FreshMachine::SetUp();
        Events.clear();
    }

    // Resets the driver and registers a callback for `mask`.
    void Register(uint16_t mask)
    {
        MouseCall(0x0000);
        ASSERT_EQ(AllocateRealModeCallback(RecordEvent, nullptr, &segment, &offset), 0);
        MouseCall(0x000C, mask, offset, segment);
    }

    // Kept after Register so that a test can call function 000Ch again with the same handler
    // address and another mask.
    uint16_t segment = 0, offset = 0;
};

TEST_F(MouseDriverTest, ResetFindsTheDriverWithThreeButtons)
{
    Registers regs = MouseCall(0x0000);
    EXPECT_EQ(regs.ax, 0xFFFF);
    EXPECT_EQ(regs.bx, 3);
    // A reference to the driver's live state: later calls show through it without asking again.
    const MouseDriverState& driver = MouseDriverStatus();
    EXPECT_EQ(driver.resets, 1);
    EXPECT_EQ(driver.maxX, 639);
    EXPECT_EQ(driver.maxY, 199);
    // The reset puts the pointer in the middle of the 640 x 200 range.
    EXPECT_EQ(driver.x, 320);
    EXPECT_EQ(driver.y, 100);
    EXPECT_EQ(driver.eventMask, 0);
}

TEST_F(MouseDriverTest, WithKelpMouseNoneThereIsNoDriver)
{
    // The variable is read while the machine resets, so it can be removed straight afterwards; the
    // driver stays absent, and later tests do not inherit the setting.
    setenv("KELP_MOUSE", "none", 1);
    ResetMachine();
    unsetenv("KELP_MOUSE");
    EXPECT_EQ(MouseCall(0x0000).ax, 0);
    EXPECT_FALSE(MouseDriverStatus().present);
    SendMouseMotion(10, 10);  // no device: nothing happens
    EXPECT_FALSE(InterruptPending(MOUSE_DEVICE_INTERRUPT));
}

TEST_F(MouseDriverTest, PositionRangesAndRatio)
{
    MouseCall(0x0000);
    MouseCall(0x0007, 100, 20);  // the wrong way round: sorted
    MouseCall(0x0008, 10, 50);
    const MouseDriverState& driver = MouseDriverStatus();
    EXPECT_EQ(driver.minX, 20);
    EXPECT_EQ(driver.maxX, 100);
    EXPECT_EQ(driver.minY, 10);
    EXPECT_EQ(driver.maxY, 50);
    EXPECT_EQ(driver.x, 100);  // moved into the new ranges
    EXPECT_EQ(driver.y, 50);
    MouseCall(0x0004, 30, 5);
    // 30 lies within 20 to 100 and is kept; the 5 asked for vertically is below 10 and is raised
    // to it.
    EXPECT_EQ(driver.x, 30);
    EXPECT_EQ(driver.y, 10);
    MouseCall(0x000F, 4, 12);
    EXPECT_EQ(driver.mickeysX, 4);
    EXPECT_EQ(driver.mickeysY, 12);
}

TEST_F(MouseDriverTest, EachReportCallsTheHandlerWithItsEventsButtonsAndPosition)
{
    Register(0x7F);
    SendMouseMotion(200, 50);
    SendMouseButton(MOUSE_DEVICE_LEFT, true);
    SendMouseButton(MOUSE_DEVICE_RIGHT, true);
    SendMouseButton(MOUSE_DEVICE_LEFT, false);
    SendMouseButton(MOUSE_DEVICE_RIGHT, false);
    SendMouseButton(MOUSE_DEVICE_MIDDLE, true);
    SendMouseButton(MOUSE_DEVICE_MIDDLE, false);
    SendMouseMotion(640, 300);  // beyond the ranges: kept at their ends
    SendMouseMotion(700, 250);  // still at the ends: no event
    // Each button has a press bit and a release bit: left 0x02 and 0x04, right 0x08 and 0x10,
    // middle 0x20 and 0x40. BX adds 1, 2 and 4 for the buttons down, so pressing right while left
    // is held gives 3.
    std::vector<Event> expected = {
        {0x01, 0, 200, 50}, {0x02, 1, 200, 50}, {0x08, 3, 200, 50}, {0x04, 2, 200, 50},
        {0x10, 0, 200, 50}, {0x20, 4, 200, 50}, {0x40, 0, 200, 50}, {0x01, 0, 639, 199},
    };
    EXPECT_EQ(Events, expected);
}

TEST_F(MouseDriverTest, TheMaskChoosesTheEventsAndZeroTurnsTheHandlerOff)
{
    Register(0x02);
    SendMouseMotion(10, 10);
    SendMouseButton(MOUSE_DEVICE_LEFT, true);
    SendMouseButton(MOUSE_DEVICE_LEFT, false);
    EXPECT_EQ(Events, (std::vector<Event>{{0x02, 1, 10, 10}}));
    MouseCall(0x000C, 0, offset, segment);
    SendMouseButton(MOUSE_DEVICE_LEFT, true);
    EXPECT_EQ(Events.size(), 1u);
    // The driver still follows the device.
    EXPECT_EQ(MouseDriverStatus().buttons, 1);
}

// The wheel, as the drivers with a wheel report it: function 0011h says it
// is there, each turn is event 80h with its notches, signed, in BH beside
// the buttons in BL; a mask without 80h keeps it from the handler.
TEST_F(MouseDriverTest, TheWheelsNotchesComeInBhWithEvent80h)
{
    Registers regs = MouseCall(0x0011);
    EXPECT_EQ(regs.ax, 0x574D);
    EXPECT_EQ(regs.cx & 1, 1);
    Register(0xFF);
    SendMouseMotion(40, 30);
    SendMouseButton(MOUSE_DEVICE_RIGHT, true);
    SendMouseWheel(3);
    SendMouseWheel(-2);
    SendMouseWheel(0);     // no turn, no event
    SendMouseWheel(-300);  // the most a byte holds
    std::vector<Event> expected = {
        {0x01, 0, 40, 30}, {0x08, 2, 40, 30}, {0x80, 0x0302, 40, 30}, {0x80, 0xFE02, 40, 30},
        {0x80, 0x8002, 40, 30},
    };
    EXPECT_EQ(Events, expected);
    Events.clear();
    MouseCall(0x000C, 0x7F, offset, segment);
    SendMouseWheel(1);
    EXPECT_TRUE(Events.empty());
}

// Held reports are not merged: the press and the release both arrive, with the buttons as they
// stood at that report (1, then 0) and not as they are at delivery.
TEST_F(MouseDriverTest, ReportsWaitWhileInterruptsAreDisabledAndKeepTheirOrder)
{
    Register(0x7F);
    DisableInterrupts();
    SendMouseMotion(40, 30);
    SendMouseButton(MOUSE_DEVICE_LEFT, true);
    SendMouseButton(MOUSE_DEVICE_LEFT, false);
    EXPECT_TRUE(Events.empty());
    EnableInterrupts();
    std::vector<Event> expected = {{0x01, 0, 40, 30}, {0x02, 1, 40, 30}, {0x04, 0, 40, 30}};
    EXPECT_EQ(Events, expected);
}

}  // namespace
