// The VGA model at register level: the retrace as a program polls it through
// port 3DAh, video memory as the drivers reach it through a descriptor, and
// the picture and colours the card shows.
#include "platform/vga.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/ports.h"
#include "platform/vga_dac.h"
#include "platform/video_card.h"
#include "support/fresh_machine.h"

namespace {

class VgaTest : public FreshMachine {
protected:
    void SetUp() override
    {
        // The host is chosen before the base fixture's set-up runs, so that set-up already finds
        // it selected.
        ChooseHost("headless");
        FreshMachine::SetUp();
    }
};

// Not a pure query: a read that would repeat the last answer moves the virtual clock on to the
// next edge of the signal.
bool RetraceBit()
{
    return InPortByte(INPUT_STATUS_1_PORT) & INPUT_STATUS_RETRACE;
}

// The classic wait for the start of a retrace: out of any retrace in
// progress, then into the next one. Counts the reads.
int PollForRetraceStart()
{
    // The comma operator counts a read before testing it, so the read that ends a loop is
    // included. Starting inside a retrace takes three reads (up, down, up), starting outside one
    // takes two.
    int reads = 0;
    while (++reads, RetraceBit()) {
    }
    while (++reads, !RetraceBit()) {
    }
    return reads;
}

struct RetraceStartCase {
    const char* name;
    uint64_t startMicros;
};

// The retrace covers the start of a frame up to but not including VGA_RETRACE_MICROS, so the third
// case already lies outside it.
const RetraceStartCase RETRACE_START_CASES[] = {
    {"at a retrace start", 0},
    {"inside a retrace", VGA_RETRACE_MICROS / 2},
    {"at the end of a retrace", VGA_RETRACE_MICROS},
    {"mid-frame", TICK_MICROS / 2},
    {"just before the next retrace", TICK_MICROS - 1},
    {"late in a later frame", 5 * TICK_MICROS + 7000},
};

TEST_F(VgaTest, APollForTheRetraceEndsAtTheNextRetraceStartOnTheVirtualClock)
{
    for (const RetraceStartCase& c : RETRACE_START_CASES) {
        // Puts the clock back to 0, so that `startMicros` is also the absolute time, and forgets
        // the last answer read.
        ResetMachine();
        AdvanceVirtualClock(c.startMicros);
        int reads = PollForRetraceStart();
        // The division rounds down to the current frame. A start exactly on a boundary belongs to
        // the retrace in progress, so 0 gives TICK_MICROS, and the last case, in frame 5, gives 6
        // * TICK_MICROS.
        uint64_t nextStart = (c.startMicros / TICK_MICROS + 1) * TICK_MICROS;
        EXPECT_EQ(MachineMicros(), nextStart) << c.name;
        EXPECT_LE(reads, 4) << c.name << ": the model must wait instead of letting the loop spin";
    }
}

TEST_F(VgaTest, EachPollForTheRetraceTakesExactlyOneFrame)
{
    for (uint64_t frame = 1; frame <= 140; ++frame) {
        PollForRetraceStart();
        // Compares absolute times, so an error of one microsecond in a frame would show at once
        // and could not hide in rounding.
        ASSERT_EQ(MachineMicros(), frame * TICK_MICROS);
    }
    EXPECT_EQ(MachineTicks(), 140u);
}

TEST_F(VgaTest, PollsSeeTheSignalAsTheClockGivesIt)
{
    // A read that gives a new answer takes no time: the retrace is up at a
    // frame start and down after VGA_RETRACE_MICROS.
    EXPECT_TRUE(RetraceBit());
    EXPECT_EQ(MachineMicros(), 0u);
    AdvanceVirtualClock(VGA_RETRACE_MICROS);
    EXPECT_FALSE(RetraceBit());
    EXPECT_EQ(MachineMicros(), VGA_RETRACE_MICROS);
    // The same answer again would be a spin: the read waits for the edge.
    EXPECT_TRUE(RetraceBit());
    EXPECT_EQ(MachineMicros(), TICK_MICROS);
    EXPECT_FALSE(RetraceBit());
    EXPECT_EQ(MachineMicros(), TICK_MICROS + VGA_RETRACE_MICROS);
}

TEST_F(VgaTest, InputStatusShowsOnlyTheRetraceBit)
{
    // Repeated reads wait for the next edge, so these six see the signal both up and down.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(InPortByte(INPUT_STATUS_1_PORT) & ~INPUT_STATUS_RETRACE, 0);
}

TEST_F(VgaTest, TheRetraceRunsAtSeventyHertz)
{
    EXPECT_TRUE(RetraceAt(0));
    EXPECT_TRUE(RetraceAt(VGA_RETRACE_MICROS - 1));
    EXPECT_FALSE(RetraceAt(VGA_RETRACE_MICROS));
    EXPECT_FALSE(RetraceAt(TICK_MICROS - 1));
    EXPECT_TRUE(RetraceAt(70 * TICK_MICROS));
    EXPECT_EQ(RetraceStartMicros(70), 70 * TICK_MICROS);
    // A tick is a whole number of microseconds, so 70 of them cannot hit one second exactly: 14285
    // would give 999950 and 14286 would give 1000020.
    EXPECT_NEAR(static_cast<double>(RetraceStartMicros(70)), 1e6, 70.0);
}

// A descriptor as a driver sets it up.
uint16_t WindowSelector(LinearAddress base, uint32_t limit)
{
    int selector = AllocateDescriptors(1);
    EXPECT_GE(selector, 0);
    SetSegmentBase(static_cast<uint16_t>(selector), base);
    // The limit is the last offset that can be reached and not a size: 63999 covers 64000 bytes.
    SetSegmentLimit(static_cast<uint16_t>(selector), limit);
    return static_cast<uint16_t>(selector);
}

TEST_F(VgaTest, TheWindowAtA0000hReachesVideoMemoryWithinTheLimit)
{
    uint16_t selector = WindowSelector(VGA_WINDOW_ADDRESS, 63999);
    uint8_t* memory = VideoMemory();
    // A range is reachable only if its last byte, offset + length - 1, is within the limit: 63999
    // + 1 - 1 fits, 63999 + 2 - 1 = 64000 does not. FFFFFFFFh + 2 - 1 wraps to 0 in 32 bits, so a
    // check of that sum alone would let it pass. An empty range is refused as well.
    struct Case {
        uint32_t offset, length;
        uint8_t* expected;
    } cases[] = {
        {0, 64000, memory},
        {63999, 1, memory + 63999},
        {320, 4, memory + 320},
        {63999, 2, nullptr},  // passes the limit
        {64000, 1, nullptr},
        {0, 0, nullptr},
        {0xFFFFFFFF, 2, nullptr},  // wraps
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReachVideoMemory(selector, c.offset, c.length), c.expected)
            << "offset " << c.offset << " length " << c.length;
}

TEST_F(VgaTest, OnlyVideoMemoryIsReachable)
{
    static uint8_t elsewhere[256];
    // The 16 bytes asked for lie within this descriptor's limit, so the refusal comes from the
    // base, which is not video memory.
    uint16_t plainMemory = WindowSelector(reinterpret_cast<LinearAddress>(elsewhere), 255);
    EXPECT_EQ(ReachVideoMemory(plainMemory, 0, 16), nullptr);
    // The base is 8 bytes before the window's end and the limit would allow all 16, so only the
    // window's size can refuse them.
    uint16_t pastWindow = WindowSelector(VGA_WINDOW_ADDRESS + VGA_WINDOW_SIZE - 8, 0xFFFF);
    EXPECT_EQ(ReachVideoMemory(pastWindow, 0, 16), nullptr) << "runs past the 64 KiB window";
    EXPECT_EQ(ReachVideoMemory(0x1234, 0, 16), nullptr) << "no such descriptor";
    // The linear frame buffer reaches the card's memory up to its end, but
    // only while a mapping of it lasts.
    LinearAddress mapped = 0;
    ASSERT_EQ(MapPhysicalAddress(VIDEO_CARD_LFB_ADDRESS, VideoMemorySize(), &mapped), 0);
    EXPECT_EQ(mapped, reinterpret_cast<LinearAddress>(VideoMemory()));
    // The widest limit leaves the size of video memory as the only bound: the last four bytes are
    // reachable, a fifth is not.
    uint16_t linear = WindowSelector(mapped, 0xFFFFFFFF);
    EXPECT_EQ(ReachVideoMemory(linear, VideoMemorySize() - 4, 4), VideoMemory() + VideoMemorySize() - 4);
    EXPECT_EQ(ReachVideoMemory(linear, VideoMemorySize() - 4, 5), nullptr);
    ASSERT_EQ(UnmapPhysicalAddress(mapped), 0);
    // The descriptor still holds the old base; the access is refused because the mapping behind it
    // has gone.
    EXPECT_EQ(ReachVideoMemory(linear, 0, 4), nullptr) << "unmapped";
}

TEST_F(VgaTest, TheWindowShowsMemoryFromItsOffset)
{
    uint16_t selector = WindowSelector(VGA_WINDOW_ADDRESS, 0xFFFF);
    SetVideoWindowOffset(0x30000);
    EXPECT_EQ(ReachVideoMemory(selector, 0x10, 4), VideoMemory() + 0x30010);
    // Leaves 100h bytes between the window's start and the end of memory: F0h + 10h ends exactly
    // there, F0h + 11h is one byte past, although the descriptor's limit allows both.
    SetVideoWindowOffset(VideoMemorySize() - 0x100);
    EXPECT_EQ(ReachVideoMemory(selector, 0xF0, 0x10), VideoMemory() + VideoMemorySize() - 0x10);
    EXPECT_EQ(ReachVideoMemory(selector, 0xF0, 0x11), nullptr) << "past the memory's end";
    SetVideoMode(VIDEO_MODE_320X200X8);
    EXPECT_EQ(VideoWindowOffset(), 0u) << "a mode set puts the window back";
}

TEST_F(VgaTest, ReachingVideoMemoryCountsAsAChangeOfThePicture)
{
    uint16_t selector = WindowSelector(VGA_WINDOW_ADDRESS, 63999);
    uint64_t before = VideoMemoryGeneration();
    ReachVideoMemory(selector, 64000, 1);
    EXPECT_EQ(VideoMemoryGeneration(), before) << "a refused access writes nothing";
    // Nothing is written through the pointer here, yet the generation moves: handing out the
    // pointer is what counts, since later writes through it make no call.
    ReachVideoMemory(selector, 0, 64000);
    EXPECT_GT(VideoMemoryGeneration(), before);
}

TEST_F(VgaTest, Mode13hClearsVideoMemoryAndShows320x200Bytes)
{
    VideoPicture picture;
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
    EXPECT_FALSE(DisplayedPicture(&picture)) << "text mode shows no picture";
    // Fills the whole memory with a nonzero byte, so the comparison below shows that the mode set
    // clears all of it and not just the 64000 bytes on screen.
    std::memset(VideoMemory(), 0x5A, VideoMemorySize());
    SetVideoMode(VIDEO_MODE_320X200X8);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    std::vector<uint8_t> zeros(VideoMemorySize(), 0);
    EXPECT_EQ(std::memcmp(VideoMemory(), zeros.data(), zeros.size()), 0);
    ASSERT_TRUE(DisplayedPicture(&picture));
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
    EXPECT_EQ(picture.depth, 8);
    EXPECT_EQ(picture.pitch, 320u);
    // The picture refers to video memory itself, not to a copy.
    EXPECT_EQ(picture.pixels, VideoMemory());
}

TEST_F(VgaTest, ModesTheCardLacksChangeNothing)
{
    SetVideoMode(VIDEO_MODE_320X200X8);
    // A marker that clearing would wipe: a refused mode must leave both the mode and the memory
    // alone.
    VideoMemory()[7] = 9;
    SetVideoMode(0x12);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    EXPECT_EQ(VideoMemory()[7], 9);
}

TEST_F(VgaTest, PowerOnReturnsToTextModeWithClearMemoryAndTheStandardCard)
{
    SetVideoMemorySize(8 * 1024 * 1024);
    SetVideoMode(VIDEO_MODE_320X200X8);
    VideoMemory()[100] = 1;
    // Within the 8 MiB set above but past the size after the reset, so the clear has to reach
    // beyond the standard memory.
    VideoMemory()[7 * 1024 * 1024] = 1;
    ResetMachine();
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
    EXPECT_EQ(VideoMemorySize(), VIDEO_CARD_STANDARD_MEMORY);
    EXPECT_EQ(VideoMemory()[100], 0);
    EXPECT_EQ(VideoMemory()[7 * 1024 * 1024], 0) << "past the size, memory reads 0";
}

TEST_F(VgaTest, TheMemoryStaysInsideTheModelsRangeAndAtOneAddress)
{
    uint8_t* memory = VideoMemory();
    SetVideoMemorySize(1000);
    EXPECT_EQ(VideoMemorySize(), VGA_MINIMUM_MEMORY_SIZE) << "a VGA has at least 256 KiB";
    SetVideoMemorySize(64 * 1024 * 1024);
    EXPECT_EQ(VideoMemorySize(), VGA_MAXIMUM_MEMORY_SIZE);
    // Sizes outside the range are clamped, and changing the size does not move the memory, so
    // pointers taken earlier still point to it.
    EXPECT_EQ(VideoMemory(), memory);
}

TEST_F(VgaTest, DisplayedColoursWidenSixBitsAndFollowThePixelMask)
{
    // Six bits become eight by shifting left two and filling the low bits with the top two: 32
    // gives 128 + 2 = 82h, 21 gives 84 + 1 = 55h. This way 63 reaches the full FFh, where a plain
    // shift would stop at FCh.
    const struct {
        uint8_t component;
        uint32_t widened;
    } widening[] = {{0, 0x00}, {1, 0x04}, {21, 0x55}, {32, 0x82}, {42, 0xAA}, {63, 0xFF}};
    for (const auto& w : widening) {
        SetDacEntry(200, {w.component, 0, 0});
        EXPECT_EQ(DisplayedColor(200), w.widened << 16) << "red " << int(w.component);
        SetDacEntry(200, {0, w.component, 0});
        EXPECT_EQ(DisplayedColor(200), w.widened << 8) << "green " << int(w.component);
        SetDacEntry(200, {0, 0, w.component});
        EXPECT_EQ(DisplayedColor(200), w.widened) << "blue " << int(w.component);
    }
    SetDacEntry(0x0F, {63, 63, 63});
    SetDacEntry(0x1F, {0, 0, 0});
    // 1Fh and 0Fh give 0Fh, the white entry. Entry 1Fh is black, so an unmasked lookup would show.
    OutPortByte(DAC_PIXEL_MASK_PORT, 0x0F);
    EXPECT_EQ(DisplayedColor(0x1F), 0xFFFFFFu) << "the mask selects entry 0Fh for pixel 1Fh";
}

TEST_F(VgaTest, DirectColourRowsWidenTheirComponents)
{
    // Pixels are stored low byte first: 1Fh 7Ch is 7C1Fh, five bits each of red 31, green 0 and
    // blue 31. Widening repeats the top bits, so a five-bit 1 becomes 8 and a six-bit 1 becomes 4.
    struct Case {
        int depth;
        std::vector<uint8_t> bytes;  // one pixel as stored
        uint32_t rgb;
    } cases[] = {
        {15, {0x1F, 0x7C}, 0xFF00FF},           // red 31, blue 31
        {15, {0xE0, 0x03}, 0x00FF00},           // green 31
        {15, {0x21, 0x04}, 0x080808},           // 1, 1, 1 -> 8
        {16, {0x00, 0xF8}, 0xFF0000},           // red 31
        {16, {0xE0, 0x07}, 0x00FF00},           // green 63
        {16, {0x20, 0x00}, 0x000400},           // green 1 -> 4
        {24, {0x11, 0x22, 0x33}, 0x332211},     // blue, green, red
        {32, {0x11, 0x22, 0x33, 0xEE}, 0x332211},  // top byte ignored
    };
    for (const Case& c : cases) {
        // A picture of one pixel, so the pitch is just that pixel's byte count.
        VideoPicture picture{1, 1, c.depth, static_cast<uint32_t>(c.bytes.size()), c.bytes.data()};
        // A nonzero start value shows that the row is really written, top byte included, since all
        // 32 bits are compared.
        uint32_t rgb = 0xDEADBEEF;
        DisplayedRow(picture, 0, &rgb);
        EXPECT_EQ(rgb, c.rgb) << "depth " << c.depth;
    }
}

}  // namespace
