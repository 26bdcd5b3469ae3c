#include "gfx/input/mouse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "gfx/display/draw.h"
#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "platform/dpmi.h"
#include "platform/int33_mouse.h"
#include "platform/memory.h"
#include "platform/vga_dac.h"
#include "support/fresh_machine.h"

namespace {

// The display state of a 320 x 200 mode at `depth`, without a mode set: the
// mouse reads nothing else of it.
void PretendMode(int depth)
{
    ScreenWidth = 320;
    ScreenHeight = 200;
    ScreenDepth = depth;
}

// Starts each test with no mouse installed, clear error flags and a pretended 8-bit mode. The
// library's state lives in globals, so TearDown has to put them back or one test would show in the
// next.
class MouseTest : public FreshLibrary {
protected:
    void SetUp() override
    {
        FreshLibrary::SetUp();
        ForgetMouseDriver();
        PretendMode(8);
        ErrorFlags = 0;
        // Taken after the steps above, so that later differences come from the test alone.
        locksBefore = TotalLocks();
        allocationsBefore = LiveAllocations();
    }
    void TearDown() override
    {
        // Runs even where a test has removed the mouse itself or never installed it; a second
        // removal changes no counts.
        RemoveMouse();
        ForgetMouseDriver();
        PretendMode(0);
        ScreenWidth = ScreenHeight = 0;
        FreshLibrary::TearDown();
    }

    // The host pointer at screen pixel (x, y): the device reports half
    // columns.
    static void PointAt(int x, int y) { SendMouseMotion(2 * x, y); }

    int locksBefore = 0;
    long allocationsBefore = 0;
};

TEST_F(MouseTest, WithoutADriverInstallFailsAndTakesNothing)
{
    // The setting is gone again before InstallMouse runs, so it has to be in place for the reset
    // and restart between setenv and unsetenv.
    setenv("KELP_MOUSE", "none", 1);
    ResetMachine();
    RestartLibrary();
    unsetenv("KELP_MOUSE");
    // The restart may change the number of locks held, so the count from SetUp is replaced.
    locksBefore = TotalLocks();
    EXPECT_EQ(InstallMouse(), -1);
    EXPECT_TRUE(ErrorFlags & ERROR_MOUSE);
    EXPECT_STREQ(ErrorText, "Mouse driver not detected.");
    EXPECT_EQ(MouseCursor, nullptr);
    EXPECT_EQ(MouseInstalled, 0);
    EXPECT_EQ(TotalLocks(), locksBefore);
    EXPECT_EQ(LiveAllocations(), allocationsBefore);
}

TEST_F(MouseTest, InstallPlacesThePointerSetsTheRangesAndRegistersTheHandler)
{
    ASSERT_EQ(InstallMouse(), 0);
    EXPECT_EQ(MouseX, 160);
    EXPECT_EQ(MouseY, 100);
    const MouseDriverState& driver = MouseDriverStatus();
    EXPECT_EQ(driver.resets, 1);
    EXPECT_EQ(driver.x, 320);
    EXPECT_EQ(driver.y, 100);
    EXPECT_EQ(driver.minX, 0);
    EXPECT_EQ(driver.maxX, 639);
    EXPECT_EQ(driver.minY, 0);
    EXPECT_EQ(driver.maxY, 199);
    EXPECT_EQ(driver.eventMask, 0xFF) << "the seven events and the wheel's";
    ASSERT_NE(MouseCursor, nullptr);
    EXPECT_EQ(MouseCursor->width, 10);
    EXPECT_EQ(MouseCursor->height, 16);
    EXPECT_EQ(MouseCursor->depth, 8);
    // The handler's code, six position words, the wheel's, the button and
    // event words, and the image's record and pixels.
    EXPECT_EQ(TotalLocks(), locksBefore + 1 + 9 + 2);
    EXPECT_EQ(LockCount(reinterpret_cast<LinearAddress>(&MouseEvents), 4), 1);

    Image* cursor = MouseCursor;
    EXPECT_EQ(InstallMouse(), -1);
    EXPECT_EQ(MouseCursor, cursor);
    EXPECT_EQ(TotalLocks(), locksBefore + 12);
    EXPECT_EQ(MouseDriverStatus().resets, 1);
}

TEST_F(MouseTest, RemoveUndoesTheInstallationButKeepsTheState)
{
    ASSERT_EQ(InstallMouse(), 0);
    PointAt(30, 40);
    const MouseDriverState& driver = MouseDriverStatus();
    // Copied before the removal, because the callback's address is needed afterwards to show that
    // it can no longer be called. The driver reference, in contrast, goes on showing the current
    // state.
    uint16_t segment = driver.handlerSegment, offset = driver.handlerOffset;
    RemoveMouse();
    EXPECT_EQ(MouseInstalled, 0);
    EXPECT_EQ(driver.eventMask, 0);
    EXPECT_FALSE(CallRealModeCallback(segment, offset, Registers{}));
    EXPECT_EQ(TotalLocks(), locksBefore);
    EXPECT_EQ(LiveAllocations(), allocationsBefore);
    EXPECT_EQ(MouseCursor, nullptr);
    EXPECT_EQ(driver.resets, 1);  // not reset
    EXPECT_EQ(MouseX, 30);
    EXPECT_EQ(MouseEvents, MOUSE_EVENT_MOVE);
    PointAt(50, 50);  // no handler any more
    EXPECT_EQ(MouseX, 30);
    // Removing twice must not unlock twice, or the total would fall below the starting count.
    RemoveMouse();
    EXPECT_EQ(TotalLocks(), locksBefore);
    ASSERT_EQ(InstallMouse(), 0);  // installs again
}

// The first allocation is made to fail, and the install must leave no lock and no handler behind.
// The second attempt succeeds, so a failed install does not block a later one.
TEST_F(MouseTest, InstallFailsWhenThePointerImageCannotBeMade)
{
    FailAllocationAt(1);
    EXPECT_EQ(InstallMouse(), -1);
    EXPECT_TRUE(ErrorFlags & ERROR_MEMORY);
    EXPECT_EQ(MouseInstalled, 0);
    EXPECT_EQ(TotalLocks(), locksBefore);
    EXPECT_EQ(MouseDriverStatus().eventMask, 0);
    EXPECT_EQ(InstallMouse(), 0);
}

// Locking is not a condition for success: the handler still works, turning driver column 100 into
// 50, and the lock total stays where it was.
TEST_F(MouseTest, AFailingLockDoesNotStopTheInstallation)
{
    FailLockCalls(true);
    EXPECT_EQ(InstallMouse(), 0);
    FailLockCalls(false);
    SendMouseMotion(100, 10);
    EXPECT_EQ(MouseX, 50);
    EXPECT_EQ(TotalLocks(), locksBefore);
}

TEST_F(MouseTest, PressAndReleaseBetweenTwoFramesAreBothReported)
{
    ASSERT_EQ(InstallMouse(), 0);
    // Clears whatever events are pending, so that the exact comparison below sees only this test's
    // events.
    MouseEvents = 0;
    PointAt(50, 60);
    SendMouseButton(MOUSE_DEVICE_LEFT, true);
    EXPECT_EQ(MouseButtons, MOUSE_BUTTON_LEFT);
    PointAt(70, 80);
    SendMouseButton(MOUSE_DEVICE_LEFT, false);
    EXPECT_EQ(MouseEvents, MOUSE_EVENT_MOVE | MOUSE_EVENT_LEFT_DOWN | MOUSE_EVENT_LEFT_UP);
    EXPECT_EQ(MouseButtons, 0u);

    // The query looks at where the press happened, (50, 60), though the pointer is at (70, 80) by
    // now. A match removes only its own event bit and makes that place the hit position; the
    // release query then moves it to (70, 80). The 1 x 1 rectangles pin the exact pixel.
    EXPECT_EQ(MousePressedIn(50, 60, 1, 1, MOUSE_EVENT_LEFT_DOWN), 1);
    EXPECT_EQ(MouseHitIn(50, 60, 1, 1), 1);
    EXPECT_EQ(MouseEvents, MOUSE_EVENT_MOVE | MOUSE_EVENT_LEFT_UP);
    EXPECT_EQ(MouseReleasedIn(70, 80, 1, 1, MOUSE_EVENT_LEFT_UP), 1);
    EXPECT_EQ(MouseHitIn(70, 80, 1, 1), 1);
    EXPECT_EQ(MouseEvents, MOUSE_EVENT_MOVE);

    int32_t x = 0, y = 0;
    GetMousePressPosition(&x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    GetMouseReleasePosition(&x, &y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);
}

// The wheel's notches gather until taken, toward the user positive; the
// buttons stay the low byte of BX.
TEST_F(MouseTest, TheWheelsNotchesGatherUntilTaken)
{
    ASSERT_EQ(InstallMouse(), 0);
    SendMouseButton(MOUSE_DEVICE_LEFT, true);
    SendMouseWheel(2);
    SendMouseWheel(5);
    SendMouseWheel(-1);
    EXPECT_EQ(MouseButtons, MOUSE_BUTTON_LEFT);
    EXPECT_EQ(TakeMouseWheel(), 6);
    EXPECT_EQ(TakeMouseWheel(), 0);
    SendMouseWheel(-4);
    EXPECT_EQ(TakeMouseWheel(), -4);
}

TEST_F(MouseTest, AMissedPressIsConsumedAllTheSame)
{
    ASSERT_EQ(InstallMouse(), 0);
    PointAt(100, 100);
    SendMouseButton(MOUSE_DEVICE_RIGHT, true);
    // With no left press pending, the query changes nothing: the hit position is not yet (100,
    // 100). The next query finds the right press, which lies outside its 10 x 10 rectangle, and
    // still uses it up, so the whole-screen query after it gives 0.
    EXPECT_EQ(MousePressedIn(0, 0, 320, 200, MOUSE_EVENT_LEFT_DOWN), 0);  // not a left press
    EXPECT_EQ(MouseHitIn(100, 100, 1, 1), 0);
    EXPECT_EQ(MousePressedIn(0, 0, 10, 10, MOUSE_EVENT_RIGHT_DOWN), 0);
    EXPECT_EQ(MousePressedIn(0, 0, 320, 200, MOUSE_EVENT_RIGHT_DOWN), 0);
    EXPECT_EQ(MouseHitIn(100, 100, 1, 1), 1);  // where the consumed press was
    // This asks for buttons held down now, not for events, so the consumed press does not matter.
    EXPECT_EQ(MouseButtonIn(0, 0, 320, 200, MOUSE_BUTTON_RIGHT), 1);
    EXPECT_EQ(MouseButtonIn(0, 0, 320, 200, MOUSE_BUTTON_LEFT | MOUSE_BUTTON_MIDDLE), 0);
}

TEST_F(MouseTest, DriverUnitsAreHalved)
{
    ASSERT_EQ(InstallMouse(), 0);
    SendMouseMotion(639, 199);  // the horizontal limit 2 x 320 - 1
    EXPECT_EQ(MouseX, 319);
    EXPECT_EQ(MouseY, 199);
    SendMouseMotion(2000, 2000);  // kept in the ranges by the driver
    EXPECT_EQ(MouseX, 319);
    // Halving drops the remainder: column 1 gives 0, just as 639 gives 319. SetMousePosition goes
    // the other way and doubles 160 to 320 for the driver.
    SendMouseMotion(1, 0);
    EXPECT_EQ(MouseX, 0);
    SetMousePosition(160, 100);
    EXPECT_EQ(MouseX, 160);
    EXPECT_EQ(MouseY, 100);
    EXPECT_EQ(MouseDriverStatus().x, 320);
    SetMouseRatio(4, 12);
    EXPECT_EQ(MouseDriverStatus().mickeysX, 4);
    EXPECT_EQ(MouseDriverStatus().mickeysY, 12);
}

// A pointer position and whether it lies in the rectangle at (10, 20) of 30 x 40, which covers
// columns 10 to 39 and rows 20 to 59.
struct PointCase {
    int32_t x, y;
    int inside;
};

TEST_F(MouseTest, RectanglesExcludeTheirRightAndBottomEdges)
{
    ASSERT_EQ(InstallMouse(), 0);
    const PointCase cases[] = {
        {10, 20, 1}, {39, 59, 1}, {40, 20, 0}, {10, 60, 0}, {9, 20, 0}, {10, 19, 0}, {39, 60, 0},
    };
    // Held through the whole loop, so that MouseButtonIn depends on the position alone.
    SendMouseButton(MOUSE_DEVICE_LEFT, true);
    for (const PointCase& point : cases) {
        SetMousePosition(point.x, point.y);
        EXPECT_EQ(MouseIn(10, 20, 30, 40), point.inside) << point.x << "," << point.y;
        EXPECT_EQ(MouseButtonIn(10, 20, 30, 40, MOUSE_BUTTON_LEFT), point.inside) << point.x << "," << point.y;
        // The hit position is written directly, which spares a press and a query for every point.
        MouseHitX = point.x;
        MouseHitY = point.y;
        EXPECT_EQ(MouseHitIn(10, 20, 30, 40), point.inside) << point.x << "," << point.y;
    }
    EXPECT_EQ(MouseIn(10, 20, 0, 40), 0);
    SetMousePosition(5, 5);
    EXPECT_EQ(MouseIn(-10, -10, INT32_MAX, INT32_MAX), 1);  // x + w does not overflow
}

// The DAC colours of a test palette (six bits a component).
void FillDac(DacColor color)
{
    for (int i = 0; i < 256; ++i)
        SetDacEntry(i, color);
}

// A DAC loading and the two palette indexes the pointer must then use, light for its body and dark
// for its outline.
struct CursorPalette {
    const char* what;
    void (*fill)();
    uint32_t light;
    uint32_t dark;
};

TEST_F(MouseTest, PointerColoursAtEightBitsComeFromThePalette)
{
    // Pixels outside the pointer's shape hold 0, so the dark colour must not be index 0 or the
    // outline would merge with them. In the last palette only entry 0 is dark, and the outline
    // falls back to 1 although that entry is white; the light colour has 255 equal whites and
    // takes the highest.
    const CursorPalette cases[] = {
        {"white and black elsewhere than 0",
         [] {
             FillDac({32, 32, 32});
             SetDacEntry(7, {63, 63, 63});
             SetDacEntry(3, {0, 0, 0});
         },
         7, 3},
        {"black only at 0: the nearest to dark grey",
         [] {
             FillDac({40, 40, 40});
             SetDacEntry(0, {0, 0, 0});
             SetDacEntry(9, {63, 63, 63});
             SetDacEntry(5, {8, 8, 8});
         },
         9, 5},
        {"dark grey nearest at 0 too: index 1",
         [] {
             FillDac({63, 63, 63});
             SetDacEntry(0, {0, 0, 0});
         },
         255, 1},
    };
    for (const CursorPalette& palette : cases) {
        palette.fill();
        // Installing picks the colours, and it is refused while a mouse is installed, so each
        // palette needs a removal first.
        RemoveMouse();
        ASSERT_EQ(InstallMouse(), 0);
        EXPECT_EQ(GetPixel(MouseCursor, 0, 0), palette.dark) << palette.what;
        EXPECT_EQ(GetPixel(MouseCursor, 1, 2), palette.light) << palette.what;
        // The image's palette holds what the DAC holds.
        EXPECT_EQ(MouseCursor->palette[palette.light].green, DacEntry(palette.light).green << 2)
            << palette.what;
    }
}

TEST_F(MouseTest, UpdateFollowsAPaletteChange)
{
    FillDac({32, 32, 32});
    SetDacEntry(7, {63, 63, 63});
    SetDacEntry(3, {0, 0, 0});
    ASSERT_EQ(InstallMouse(), 0);
    // White moves from index 7 to 200, so a body still drawn with 7 would now be grey.
    SetDacEntry(7, {32, 32, 32});
    SetDacEntry(200, {63, 63, 63});
    UpdateMouseCursor();
    EXPECT_EQ(GetPixel(MouseCursor, 1, 2), 200u);
}

struct DepthColors {
    int depth;
    uint32_t light;
    uint32_t dark;
};

TEST_F(MouseTest, PointerShapeAndColoursAtEveryDepth)
{
    // Dark is grey 8 in each component, cut to the depth's field widths. At 16 bits that is 8 >> 3
    // = 1 for red and blue and 8 >> 2 = 2 for green: 0x0800 + 0x0040 + 0x0001 = 0x0841. It is
    // never 0, the value of pixels outside the shape.
    const DepthColors cases[] = {
        {15, 0x7FFF, 0x0421}, {16, 0xFFFF, 0x0841}, {24, 0xFFFFFF, 0x080808}, {32, 0xFFFFFF, 0x080808},
    };
    // One pixel to probe: 'L' expects the light colour, 'D' the dark one and '.' a 0.
    struct Cell {
        int x, y;
        char kind;
    };
    // The tip, the body, the outline, the notch and the tail.
    const Cell cells[] = {
        {0, 0, 'D'}, {1, 0, '.'}, {1, 1, 'D'}, {1, 2, 'L'}, {7, 8, 'L'}, {8, 8, 'D'}, {9, 8, '.'},
        {9, 9, 'D'}, {3, 10, 'D'}, {3, 11, '.'}, {0, 13, '.'}, {6, 14, 'L'}, {8, 15, 'D'}, {9, 15, '.'},
    };
    for (const DepthColors& depth : cases) {
        // Has to come before the install, which gives the image the depth of the current mode.
        PretendMode(depth.depth);
        ASSERT_EQ(InstallMouse(), 0);
        EXPECT_EQ(MouseCursor->depth, depth.depth);
        for (const Cell& cell : cells) {
            uint32_t expected = cell.kind == 'L' ? depth.light : cell.kind == 'D' ? depth.dark : 0;
            EXPECT_EQ(GetPixel(MouseCursor, cell.x, cell.y), expected)
                << "depth " << depth.depth << " at " << cell.x << "," << cell.y;
        }
        // Without this the next round's install would return -1 and the assertion would end the
        // test.
        RemoveMouse();
    }
}

// Covers two different empty states: no image at all, then an image whose pixel pointer is null
// because the depth is 0.
TEST_F(MouseTest, UpdateWithoutAPointerImageDoesNothing)
{
    UpdateMouseCursor();
    PretendMode(0);
    ASSERT_EQ(InstallMouse(), 0);  // no mode: an image without pixels
    UpdateMouseCursor();
    EXPECT_EQ(MouseCursor->pixels, nullptr);
}

}  // namespace
