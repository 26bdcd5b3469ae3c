// Mode setting and the VGA driver against the substitute PC: what the display
// state and Screen become, what reaches video memory and the DAC, what waits
// for the retrace, and what stays resident.
#include "gfx/display/graphics_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/display/cpu.h"
#include "gfx/display/error.h"
#include "gfx/display/image.h"
#include "gfx/display/library_startup.h"
#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/memory.h"
#include "platform/vga.h"
#include "platform/vga_dac.h"
#include "support/fresh_machine.h"

#include "gfx/display/display_fixture.h"

namespace {

// The slots as the library starts: the do-nothing routines.
void (*const INITIAL_UPDATE_SCREEN)() = UpdateScreen;
// These copies are taken while the program loads, before a test can set a mode. They therefore
// still name the starting routines after a driver has put its own into the slots, and a test can
// restore or compare against them.
void (*const INITIAL_UPDATE_SCREEN_RECT)(int32_t, int32_t, int32_t, int32_t) = UpdateScreenRect;
void (*const INITIAL_CLEAR_SCREEN)() = ClearScreen;

class GraphicsModeTest : public DisplayFixture<1> {};

// Fills Screen with a pattern that differs at every byte of a row and
// between rows.
std::vector<uint8_t> DrawPattern()
{
    // Needs a mode set first: Screen is null without one, and the length of the pattern comes from
    // ScreenBytes.
    std::vector<uint8_t> pattern(static_cast<size_t>(ScreenBytes));
    // Neighbouring bytes differ by 7, and i / 320 adds one more per row. Pixel (0, 0) holds 0 and
    // pixel (0, 1), where i is 320, holds 2241 mod 256 = 193, so a copy that slips by a byte or by
    // a row does not match.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i * 7 + i / 320);
    std::memcpy(Screen->pixels, pattern.data(), pattern.size());
    return pattern;
}

// Compares only as many bytes as the vector holds. Tests that care about what follows the frame
// look at byte 64000 themselves.
bool VideoMemoryHolds(const std::vector<uint8_t>& bytes)
{
    return std::memcmp(VideoMemory(), bytes.data(), bytes.size()) == 0;
}

TEST_F(GraphicsModeTest, VgaModeSets320x200x8WithAnAlignedScreen)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    EXPECT_EQ(ErrorFlags, 0u);
    EXPECT_EQ(GraphicsActive, 1);
    EXPECT_EQ(ScreenWidth, 320);
    EXPECT_EQ(ScreenHeight, 200);
    EXPECT_EQ(ScreenDepth, 8);
    EXPECT_EQ(ScreenBytes, 64000);
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->width, 320);
    EXPECT_EQ(Screen->height, 200);
    EXPECT_EQ(Screen->depth, 8);
    // Aligning may move pixels forward from the start of the allocation, by at most 7 bytes, which
    // is what the next two checks allow.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Screen->pixels) % 8, 0u);
    EXPECT_GE(Screen->pixels, Screen->pixelsBase);
    EXPECT_LT(Screen->pixels, Screen->pixelsBase + 8);
    // The card is in mode 13h with the BIOS's colours, and VramSelector
    // reaches its 64000 bytes.
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    // DAC components have six bits, so 63 is full intensity; entry 15 is white in the BIOS's
    // default colours.
    EXPECT_EQ(DacEntry(15).red, 63);
    LinearAddress base = 0;
    EXPECT_EQ(GetSegmentBase(static_cast<uint16_t>(VramSelector), &base), 0);
    EXPECT_EQ(base, 0xA0000u);
    // A segment limit is the last offset that can be reached, not the size, so 64000 bytes give
    // 63999.
    EXPECT_EQ(SegmentLimit(static_cast<uint16_t>(VramSelector)), 63999u);
}

struct RefusedCase {
    int driver, width, height, depth;
    uint32_t error;
    const char* message;
};

// The first three rows name a known driver with a size or depth it does not take, which is a mode
// error. The last two ask for a mode the VGA driver would accept, so only the driver number can be
// what is refused.
const RefusedCase REFUSED_CASES[] = {
    {DRIVER_VGA, 640, 480, 8, ERROR_MODE, "Plixo only supports 320x200x256 VGA mode."},
    {DRIVER_VGA, 320, 200, 16, ERROR_MODE, "Plixo only supports 320x200x256 VGA mode."},
    {DRIVER_VGA, 320, 240, 8, ERROR_MODE, "Plixo only supports 320x200x256 VGA mode."},
    {7, 320, 200, 8, ERROR_ARGUMENT, "Invalid driver in SetGraphicsMode()"},
    {-1, 320, 200, 8, ERROR_ARGUMENT, "Invalid driver in SetGraphicsMode()"},
};

TEST_F(GraphicsModeTest, RefusedRequestsRaiseTheirErrorAndLeaveTheDisplayAlone)
{
    for (const RefusedCase& c : REFUSED_CASES) {
        std::string name = "driver " + std::to_string(c.driver) + " " + std::to_string(c.width) +
                           "x" + std::to_string(c.height) + "x" + std::to_string(c.depth);
        long liveBefore = LiveAllocations();
        uint64_t pictureBefore = VideoMemoryGeneration();
        // Raised errors add their bit to ErrorFlags. Without this reset the fourth case would read
        // ERROR_MODE and ERROR_ARGUMENT together and fail the exact comparison below.
        ErrorFlags = 0;
        SetGraphicsMode(c.driver, c.width, c.height, c.depth);
        EXPECT_EQ(ErrorFlags, c.error) << name;
        EXPECT_STREQ(ErrorText, c.message) << name;
        EXPECT_EQ(Screen, nullptr) << name;
        EXPECT_EQ(GraphicsActive, 0) << name;
        EXPECT_EQ(ScreenWidth, 0) << name;
        EXPECT_EQ(LiveAllocations(), liveBefore) << name << ": the frame is freed";
        EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT) << name << ": no mode was set";
        EXPECT_EQ(VideoMemoryGeneration(), pictureBefore) << name;
    }
}

TEST_F(GraphicsModeTest, AutodetectTakesTheVgaDriverFor320x200x8)
{
    SetGraphicsMode(DRIVER_AUTODETECT, 320, 200, 8);
    EXPECT_EQ(ErrorFlags, 0u);
    EXPECT_EQ(GraphicsActive, 1);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    EXPECT_EQ(ScreenBytes, 64000);
}

TEST_F(GraphicsModeTest, ASecondModeSetChangesNothing)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    Image* first = Screen;
    long live = LiveAllocations();
    // The live count alone would miss a frame that is allocated and freed again within the call;
    // the number of allocation calls shows that too.
    long calls = AllocationCalls();
    int locks = TotalLocks();
    SetGraphicsMode(DRIVER_NONE, 100, 50, 8);
    SetGraphicsMode(7, 1, 1, 8);
    EXPECT_EQ(Screen, first);
    EXPECT_EQ(ScreenWidth, 320);
    EXPECT_EQ(ErrorFlags, 0u) << "not even a bad driver number is looked at";
    EXPECT_EQ(LiveAllocations(), live);
    EXPECT_EQ(AllocationCalls(), calls);
    EXPECT_EQ(TotalLocks(), locks);
}

TEST_F(GraphicsModeTest, CloseReturnsToTextModeAndReleasesEverything)
{
    long live = LiveAllocations();
    int locks = TotalLocks();
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    // Without this check, the comparison of locks at the end would also pass for a mode set that
    // locks nothing.
    EXPECT_GT(TotalLocks(), locks);
    CloseGraphicsMode();
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
    EXPECT_EQ(Screen, nullptr);
    EXPECT_EQ(GraphicsActive, 0);
    EXPECT_EQ(ScreenWidth, 0);
    EXPECT_EQ(ScreenHeight, 0);
    EXPECT_EQ(ScreenDepth, 0);
    EXPECT_EQ(ScreenBytes, 0);
    EXPECT_EQ(LiveAllocations(), live);
    EXPECT_EQ(TotalLocks(), locks) << "every lock of the mode set has its unlock";
    // The slots keep the driver's routines.
    EXPECT_NE(UpdateScreen, INITIAL_UPDATE_SCREEN);
}

TEST_F(GraphicsModeTest, ASecondCloseDoesNothing)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    CloseGraphicsMode();
    int locks = TotalLocks();
    // The BIOS mode is changed behind the library's back. Had the second close gone to the BIOS
    // again, the machine would be back in text mode and the check below would see it.
    SetVideoMode(VIDEO_MODE_320X200X8);  // someone else's mode
    CloseGraphicsMode();
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8) << "no BIOS call";
    EXPECT_EQ(TotalLocks(), locks);
}

TEST_F(GraphicsModeTest, WhileAModeIsSetTheDisplayIsResident)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    // Counts the locks that cover the whole range. Expecting exactly 1 catches a range that was
    // never locked as well as one locked twice, which a single unlock would leave resident.
    auto covered = [](const void* address, size_t length) {
        return LocksCovering(reinterpret_cast<LinearAddress>(address), length);
    };
    EXPECT_EQ(covered(&Screen, sizeof Screen), 1);
    EXPECT_EQ(covered(&UpdateScreen, sizeof UpdateScreen), 1);
    EXPECT_EQ(covered(&UpdateScreenRect, sizeof UpdateScreenRect), 1);
    EXPECT_EQ(covered(&ClearScreen, sizeof ClearScreen), 1);
    EXPECT_EQ(covered(&SetBank, sizeof SetBank), 1);
    EXPECT_EQ(covered(Screen, IMAGE_RECORD_SIZE), 1);
    EXPECT_EQ(covered(Screen->pixels, 64000), 1);
    EXPECT_EQ(covered(reinterpret_cast<const void*>(UpdateScreen), 16), 1) << "the copy routine's code";
    // The slot now points at the driver's routine, yet the default it held before is expected to
    // be locked as well.
    EXPECT_EQ(covered(reinterpret_cast<const void*>(INITIAL_UPDATE_SCREEN), 1), 1) << "the no-op default";
}

TEST_F(GraphicsModeTest, AFailedModeSetKeepsOnlyTheDisplayResidency)
{
    // Taken before the refused call, so the difference after the close is what that call left
    // behind. It would be 0 if the refusal released everything, and more than 8 if the frame's
    // locks had stayed too.
    int locks = TotalLocks();
    SetGraphicsMode(DRIVER_VGA, 640, 480, 8);
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    CloseGraphicsMode();
    // The failed call's residency stays, as designed; the frame's locks went
    // with the frame, and the good call balanced its own.
    const int displayRanges = TotalLocks() - locks;
    EXPECT_EQ(LocksCovering(reinterpret_cast<LinearAddress>(&Screen), sizeof Screen), 1);
    EXPECT_EQ(displayRanges, 8) << "six slots and pointers, the bank routines' and the screen routines' code";
}

TEST_F(GraphicsModeTest, NoMemoryForTheFrameIsReported)
{
    // Failing the first and then the second allocation tries the mode set with nothing allocated
    // yet and with one block already held, which has to be given back.
    for (long failingCall : {1L, 2L}) {
        ErrorFlags = 0;
        long live = LiveAllocations();
        FailAllocationAt(failingCall);
        SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
        // Tested as a single bit, so other bits raised on the way do not matter here.
        EXPECT_TRUE(ErrorFlags & ERROR_MEMORY) << "failing call " << failingCall;
        EXPECT_STREQ(ErrorText, "Not enough memory for double buffer.");
        EXPECT_EQ(Screen, nullptr);
        EXPECT_EQ(GraphicsActive, 0);
        EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
        EXPECT_EQ(LiveAllocations(), live);
    }
}

TEST_F(GraphicsModeTest, UpdateScreenCopiesTheFrameWithEitherWordSize)
{
    for (uint8_t mmx : {0, 1}) {
        // A mode set does nothing while a mode is active, so without this close the second pass
        // would keep the first pass's mode. It also means CpuHasMmx changes only between modes,
        // never under a running one. On the first pass there is nothing to close.
        CloseGraphicsMode();
        CpuHasMmx = mmx;
        SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
        std::vector<uint8_t> pattern = DrawPattern();
        UpdateScreen();
        EXPECT_TRUE(VideoMemoryHolds(pattern)) << "CpuHasMmx " << int(mmx);
        EXPECT_EQ(VideoMemory()[64000], 0) << "nothing past the frame";
    }
}

TEST_F(GraphicsModeTest, AFullRectangleWritesWhatUpdateScreenWrites)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    std::vector<uint8_t> pattern = DrawPattern();
    // Both corners belong to the rectangle, so the last column and row are 319 and 199, not 320
    // and 200.
    UpdateScreenRect(0, 0, 319, 199);
    EXPECT_TRUE(VideoMemoryHolds(pattern));
}

TEST_F(GraphicsModeTest, ARectangleWritesOnlyItsOwnBytes)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    std::vector<uint8_t> pattern = DrawPattern();
    // Corners are inclusive: {3, 5, 10, 7} is 8 x 3 pixels and {0, 0, 0, 0} is one pixel. The
    // widths 8, 1, 3 and 318 and the odd starts leave single bytes over for a copy that moves
    // whole words, and the third rectangle ends on the frame's last byte.
    struct Rect {
        int x1, y1, x2, y2;
    } rects[] = {{3, 5, 10, 7}, {0, 0, 0, 0}, {317, 198, 319, 199}, {1, 100, 318, 100}};
    for (const Rect& r : rects) {
        // Laid down afresh for each rectangle; otherwise the bytes of the one before would look
        // like stray writes.
        std::memset(VideoMemory(), 0xEE, 64000);
        UpdateScreenRect(r.x1, r.y1, r.x2, r.y2);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                bool inside = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
                uint8_t want = inside ? pattern[y * 320 + x] : 0xEE;
                // ASSERT leaves the test at the first wrong pixel instead of reporting up to 64000
                // of them.
                ASSERT_EQ(VideoMemory()[y * 320 + x], want)
                    << "rect " << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2 << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(GraphicsModeTest, RectangleRowsOutsideTheFrameAreLeftOut)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    std::vector<uint8_t> pattern = DrawPattern();
    std::memset(VideoMemory(), 0xEE, 64000);
    // Asks for rows 198 to 260, of which only 198 and 199 exist; the other 61 must be dropped, not
    // written past the frame.
    UpdateScreenRect(0, 198, 319, 260);
    EXPECT_EQ(VideoMemory()[198 * 320], pattern[198 * 320]);
    EXPECT_EQ(VideoMemory()[199 * 320 + 319], pattern[199 * 320 + 319]);
    EXPECT_EQ(VideoMemory()[64000], 0) << "nothing past the window's limit";
    UpdateScreenRect(10, 10, 5, 20);  // an empty width copies nothing
    // The filler is still here because the call before wrote only to rows 198 and 199.
    EXPECT_EQ(VideoMemory()[10 * 320 + 5], 0xEE);
}

TEST_F(GraphicsModeTest, ClearScreenZeroesTheFrameAndLeavesVideoMemory)
{
    for (uint8_t mmx : {0, 1}) {
        CloseGraphicsMode();
        CpuHasMmx = mmx;
        SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
        std::vector<uint8_t> pattern = DrawPattern();
        // Puts the pattern into video memory first, so that a clear reaching the card would show
        // as zeros there. The generation is read after this copy, because the copy itself may
        // change it.
        UpdateScreen();
        uint64_t generation = VideoMemoryGeneration();
        ClearScreen();
        std::vector<uint8_t> zeros(64000, 0);
        EXPECT_EQ(std::memcmp(Screen->pixels, zeros.data(), zeros.size()), 0) << "CpuHasMmx " << int(mmx);
        EXPECT_TRUE(VideoMemoryHolds(pattern));
        EXPECT_EQ(VideoMemoryGeneration(), generation);
    }
}

TEST_F(GraphicsModeTest, UpdatesWaitForTheRetraceOnlyWhileRetraceSyncIsOn)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    AdvanceVirtualClock(TICK_MICROS / 3);
    UpdateScreen();
    // The clock stood at a third of a tick, so the wait runs to the next tick boundary and the
    // copy itself takes no virtual time. The next update starts exactly on that boundary and still
    // waits a whole tick, to 2 * TICK_MICROS.
    EXPECT_EQ(MachineMicros(), TICK_MICROS) << "the copy starts at the retrace";
    UpdateScreenRect(0, 0, 9, 9);
    EXPECT_EQ(MachineMicros(), 2 * TICK_MICROS);

    RetraceSync = 0;
    AdvanceVirtualClock(100);
    uint64_t now = MachineMicros();
    // Nothing was drawn on the frame before this, so the pattern can only reach video memory
    // through the copies made with RetraceSync off.
    std::vector<uint8_t> pattern = DrawPattern();
    UpdateScreen();
    UpdateScreenRect(0, 0, 319, 199);
    WaitRetrace();
    EXPECT_EQ(MachineMicros(), now);
    EXPECT_TRUE(VideoMemoryHolds(pattern)) << "the copy still happens";
}

TEST_F(GraphicsModeTest, EachWaitRetraceIsOneFrame)
{
    // Both clocks are checked on every pass, so a rounding error that builds up from frame to
    // frame would be caught.
    for (uint64_t frame = 1; frame <= 10; ++frame) {
        WaitRetrace();
        ASSERT_EQ(MachineTicks(), frame);
        ASSERT_EQ(MachineMicros(), frame * TICK_MICROS);
    }
}

TEST_F(GraphicsModeTest, DriverNoneMakesAFrameWithoutTouchingTheDisplay)
{
    // Closing a mode leaves the driver's routines in the slots, so an earlier test in the same
    // process may have left the VGA ones. The no-op checks below depend on the defaults being
    // back.
    UpdateScreen = INITIAL_UPDATE_SCREEN;
    UpdateScreenRect = INITIAL_UPDATE_SCREEN_RECT;
    ClearScreen = INITIAL_CLEAR_SCREEN;
    uint64_t picture = VideoMemoryGeneration();
    uint64_t dac = DacGeneration();
    SetGraphicsMode(DRIVER_NONE, 100, 50, 8);
    EXPECT_EQ(ErrorFlags, 0u);
    EXPECT_EQ(GraphicsActive, 1);
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->width, 100);
    EXPECT_EQ(Screen->height, 50);
    EXPECT_EQ(ScreenWidth, 0) << "the display state keeps what it held";
    // The whole frame: 100 x 50 pixels at one byte each.
    std::memset(Screen->pixels, 0x33, 5000);
    UpdateScreen();
    UpdateScreenRect(0, 0, 99, 49);
    ClearScreen();
    EXPECT_EQ(Screen->pixels[0], 0x33) << "the no-op clear";
    EXPECT_EQ(MachineMicros(), 0u) << "no retrace wait";
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
    EXPECT_EQ(VideoMemoryGeneration(), picture);
    EXPECT_EQ(DacGeneration(), dac);
}

TEST_F(GraphicsModeTest, LibraryShutdownClosesTheMode)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    // The test never closes the mode itself, so the state checked below is the work of the
    // shutdown alone.
    ShutdownLibrary();
    EXPECT_EQ(GraphicsActive, 0);
    EXPECT_EQ(Screen, nullptr);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
}

TEST_F(GraphicsModeTest, SetBiosModeCallsTheVideoBios)
{
    // 0x13 and 0x03 are the BIOS's own numbers for 320x200 in 256 colours and for 80-column colour
    // text.
    SetBiosMode(0x13);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    SetBiosMode(0x03);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
}

}  // namespace
