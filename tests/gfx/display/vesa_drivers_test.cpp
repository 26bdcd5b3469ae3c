// The VBE drivers and the automatic choice against the model card: which
// driver a request gets, what each refuses and with which message, the
// banks the banked copies select, and what stays resident or mapped.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/display/screen_routines.h"
#include "gfx/display/vesa.h"
#include "platform/dpmi.h"
#include "platform/memory.h"
#include "platform/vbe_blocks.h"
#include "platform/vga.h"
#include "platform/video_card.h"
#include "gfx/display/vesa_fixture.h"

namespace {

using VesaDriversTest = VesaTest;

// Fills Screen with bytes that differ along a row and between banks.
std::vector<uint8_t> FillScreen()
{
    // ScreenBytes and Screen come from the mode in force, so a graphics mode must be set before
    // this is called.
    std::vector<uint8_t> bytes(static_cast<size_t>(ScreenBytes));
    // 65536 * 13 is a multiple of 256, so without the i >> 16 term every bank would hold the same
    // bytes and a frame copied to the wrong bank would still compare equal. With it, banks 0 to 4
    // begin with 1, 8, 15, 22 and 29.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + (i >> 16) * 7 + 1);
    std::memcpy(Screen->pixels, bytes.data(), bytes.size());
    return bytes;
}

bool VideoMemoryHolds(const std::vector<uint8_t>& bytes)
{
    // Compares from the start of video memory for the length of the frame; what lies beyond the
    // frame is not looked at.
    return std::memcmp(VideoMemory(), bytes.data(), bytes.size()) == 0;
}

TEST_F(VesaDriversTest, AutodetectionOf320x200x8TakesTheVgaModeWithoutAVbeCall)
{
    SetGraphicsMode(DRIVER_AUTODETECT, 320, 200, 8);
    EXPECT_EQ(ErrorFlags, 0u);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    // Even a query for the card's VBE version would show up here, so the VGA choice has to come
    // before any probing.
    EXPECT_TRUE(VbeFunctionsCalled().empty());
}

// The card is held as a function, so it is built when its row runs. expectedMode is the bare mode
// number; whether bit 14 applies is told by linear.
struct ChoiceCase {
    const char* card;
    VideoCard (*make)();
    int width, height, depth;
    uint16_t expectedMode;
    bool linear;        // the linear frame buffer is in use
    // Read for banked rows alone; the linear rows carry false as a filler.
    bool nearCall;      // banks through the protected-mode routine
};

VideoCard StandardCard() { return StandardVideoCard(); }
VideoCard Vesa12Card() { return CardWith(VBE_VERSION_1_2); }

const ChoiceCase CHOICE_CASES[] = {
    {"a 2.0 card, linear mode", StandardCard, 640, 480, 8, 0x101, true, false},
    {"a 2.0 card, linear mode", StandardCard, 1024, 768, 32, 0x122, true, false},
    {"a 2.0 card, banked mode", CardWithoutLfb, 800, 600, 16, 0x114, false, true},
    {"a 1.2 card", Vesa12Card, 640, 480, 8, 0x101, false, false},
    {"a 1.2 card", Vesa12Card, 800, 600, 24, 0x115, false, false},
};

TEST_F(VesaDriversTest, AutodetectionTakesTheDriverTheCardAndModeAllow)
{
    for (const ChoiceCase& c : CHOICE_CASES) {
        // The rows share one test body, so the mode of the row before is closed before its card is
        // replaced.
        CloseGraphicsMode();
        InstallVideoCard(c.make());
        std::string name = std::string(c.card) + " " + ModeName(0, c.width, c.height, c.depth);
        SetGraphicsMode(DRIVER_AUTODETECT, c.width, c.height, c.depth);
        ASSERT_EQ(ErrorFlags, 0u) << name << ": " << ErrorText;
        EXPECT_EQ(CurrentVbeMode(), c.expectedMode) << name;
        EXPECT_EQ(CurrentVbeModeLinear(), c.linear) << name;
        // UpdateScreen is a pointer the mode set fills in, so comparing it shows which copy
        // routine was installed, apart from what the mode variables say.
        EXPECT_EQ(UpdateScreen == CopyScreenBanked, !c.linear) << name;
        // Drops what the mode set itself logged, leaving the bank switches of the one frame copied
        // next.
        ClearVideoBiosLog();
        UpdateScreen();
        if (c.linear) {
            EXPECT_TRUE(BankSwitches().empty()) << name;
            continue;
        }
        // An assertion rather than an expectation, because front() on an empty list is undefined.
        ASSERT_FALSE(BankSwitches().empty()) << name;
        EXPECT_EQ(BankSwitches().front().nearCall, c.nearCall) << name;
    }
}

struct RefusalCase {
    const char* card;
    VideoCard (*make)();
    int driver, width, height, depth;
    // Compared with the whole of ErrorFlags, so a further bit raised along the way fails the row.
    uint32_t error;
    const char* message;
};

VideoCard NoVbeCard() { return CardWith(VBE_VERSION_NONE); }
// A 64 KiB bank is not a whole number of 48 KiB steps, so no shift turns a bank number into a
// window position. The table expects the linear driver to refuse this card as well.
VideoCard BadGranularityCard() { return CardWith(VBE_VERSION_2_0, 48); }
VideoCard ZeroGranularityCard() { return CardWith(VBE_VERSION_2_0, 0); }
VideoCard UnmappableCard()
{
    // The modes still offer a linear frame buffer, so the search succeeds and the failure comes at
    // the mapping. This differs from CardWithoutLfb, and the table expects autodetection to report
    // it instead of falling back to banks.
    VideoCard card = StandardVideoCard();
    card.lfbMappable = false;
    return card;
}
// 1024 x 768 x 16 needs 1572864 bytes, more than the 1048576 here, so the mode is refused for want
// of memory.
VideoCard SmallCard() { return CardWith(VBE_VERSION_2_0, 64, 1024 * 1024); }

constexpr const char* NO_LFB = "Linear frame buffer does not exists for this mode.";

// A missing VBE version is a hardware error naming the driver asked for, or the autodetection; a
// mode that cannot be had is a mode error naming the size. The card is judged first: a 1.2 card
// refuses the 2.0 drivers with the hardware message although it has 640 x 480 x 8.
const RefusalCase REFUSAL_CASES[] = {
    {"no VBE", NoVbeCard, DRIVER_AUTODETECT, 640, 480, 8, ERROR_HARDWARE, "Can not autodetect graphics driver."},
    {"no VBE", NoVbeCard, DRIVER_VESA12, 640, 480, 8, ERROR_HARDWARE, "Vesa 1.2 not detected."},
    {"no VBE", NoVbeCard, DRIVER_VESA20_BANKED, 640, 480, 8, ERROR_HARDWARE, "Vesa 2.0 (banked) not detected."},
    {"no VBE", NoVbeCard, DRIVER_VESA20_LINEAR, 640, 480, 8, ERROR_HARDWARE, "Vesa 2.0 (linear) not detected."},
    {"VBE 1.2", Vesa12Card, DRIVER_VESA20_BANKED, 640, 480, 8, ERROR_HARDWARE, "Vesa 2.0 (banked) not detected."},
    {"VBE 1.2", Vesa12Card, DRIVER_VESA20_LINEAR, 640, 480, 8, ERROR_HARDWARE, "Vesa 2.0 (linear) not detected."},
    {"VBE 1.2", Vesa12Card, DRIVER_VESA12, 1280, 1024, 8, ERROR_MODE, "Mode 1280x1024x8 not supported."},
    {"VBE 1.2", Vesa12Card, DRIVER_AUTODETECT, 320, 200, 16, ERROR_MODE, "Mode 320x200x16 not supported."},
    {"standard", StandardCard, DRIVER_AUTODETECT, 1280, 1024, 8, ERROR_MODE, "Mode 1280x1024x8 not supported."},
    {"standard", StandardCard, DRIVER_VESA12, 640, 400, 8, ERROR_MODE, "Mode 640x400x8 not supported."},
    {"standard", StandardCard, DRIVER_VESA20_BANKED, 320, 240, 8, ERROR_MODE, "Mode 320x240x8 not supported."},
    {"standard", StandardCard, DRIVER_VESA20_LINEAR, 1280, 1024, 32, ERROR_MODE, "Mode 1280x1024x32 not supported."},
    {"1 MiB", SmallCard, DRIVER_VESA20_LINEAR, 1024, 768, 16, ERROR_MODE, "Mode 1024x768x16 not supported."},
    {"no LFB", CardWithoutLfb, DRIVER_VESA20_LINEAR, 640, 480, 8, ERROR_NO_LFB, NO_LFB},
    {"unmappable", UnmappableCard, DRIVER_VESA20_LINEAR, 640, 480, 8, ERROR_HARDWARE,
     "Linear frame buffer could not be mapped."},
    {"unmappable", UnmappableCard, DRIVER_AUTODETECT, 800, 600, 32, ERROR_HARDWARE,
     "Linear frame buffer could not be mapped."},
    {"48 KiB granularity", BadGranularityCard, DRIVER_AUTODETECT, 640, 480, 8, ERROR_MODE,
     "Mode 640x480x8 not supported."},
    {"48 KiB granularity", BadGranularityCard, DRIVER_VESA12, 640, 480, 8, ERROR_MODE, "Mode 640x480x8 not supported."},
    {"48 KiB granularity", BadGranularityCard, DRIVER_VESA20_BANKED, 800, 600, 16, ERROR_MODE,
     "Mode 800x600x16 not supported."},
    {"48 KiB granularity", BadGranularityCard, DRIVER_VESA20_LINEAR, 1024, 768, 32, ERROR_MODE,
     "Mode 1024x768x32 not supported."},
    {"0 KiB granularity", ZeroGranularityCard, DRIVER_VESA12, 640, 480, 8, ERROR_MODE, "Mode 640x480x8 not supported."},
};

TEST_F(VesaDriversTest, EachRefusalRaisesItsOwnBitAndMessageAndLeavesTheDisplayAsItWas)
{
    for (const RefusalCase& c : REFUSAL_CASES) {
        CloseGraphicsMode();
        InstallVideoCard(c.make());
        std::string name = std::string(c.card) + " card, " + ModeName(c.driver, c.width, c.height, c.depth);
        // The counts are taken after the close and the card change, so they measure the refused
        // request alone.
        long live = LiveAllocations();
        int mappings = PhysicalMappingsInUse();
        // The two bases start from different values, 1 here and 2 below, so a GetSegmentBase that
        // wrote neither could not pass as an unchanged selector.
        LinearAddress vramBase = 1;
        GetSegmentBase(static_cast<uint16_t>(VramSelector), &vramBase);
        uint64_t picture = VideoMemoryGeneration();
        // Cleared by hand so that bits from the row before cannot reach the exact comparison
        // below.
        ErrorFlags = 0;
        SetGraphicsMode(c.driver, c.width, c.height, c.depth);
        EXPECT_EQ(ErrorFlags, c.error) << name << ": the bit alone";
        EXPECT_STREQ(ErrorText, c.message) << name;
        EXPECT_EQ(Screen, nullptr) << name;
        EXPECT_EQ(GraphicsActive, 0) << name;
        EXPECT_EQ(ScreenWidth, 0) << name << ": no mode searched for stays described";
        EXPECT_EQ(ScreenBytes, 0) << name;
        EXPECT_EQ(LiveAllocations(), live) << name;
        EXPECT_EQ(PhysicalMappingsInUse(), mappings) << name;
        EXPECT_EQ(CallsOf(VBE_SET_MODE), 0) << name << ": no mode was set";
        EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT) << name;
        EXPECT_EQ(VideoMemoryGeneration(), picture) << name;
        LinearAddress after = 2;
        GetSegmentBase(static_cast<uint16_t>(VramSelector), &after);
        EXPECT_EQ(after, vramBase) << name << ": VramSelector untouched";
    }
}

// A mode list whose first entry the BIOS does not know.
void BreakFirstListedMode()
{
    // A real-mode segment counts 16-byte paragraphs, so the list lies at segment * 16 plus its
    // offset.
    uint8_t* list = ConventionalMemory() + VIDEO_BIOS_SEGMENT * 16 + VIDEO_BIOS_MODE_LIST;
    // Mode numbers are 16-bit words stored low byte first: these two bytes make the first entry
    // 0x0199.
    list[0] = 0x99;
    list[1] = 0x01;
}

TEST_F(VesaDriversTest, AFailedQueryInTheSearchLeavesTheModeMessage)
{
    for (int driver : {DRIVER_AUTODETECT, DRIVER_VESA12, DRIVER_VESA20_BANKED, DRIVER_VESA20_LINEAR}) {
        InstallVideoCard(StandardVideoCard());
        // Done after the install, so that a list written along with the card cannot undo the
        // change.
        BreakFirstListedMode();
        ErrorFlags = 0;
        SetGraphicsMode(driver, 640, 480, 8);
        // Both bits stay, one for the failed query and one for the search that found nothing,
        // while the text is that of the search.
        EXPECT_EQ(ErrorFlags, ERROR_VBE | ERROR_MODE) << "driver " << driver;
        EXPECT_STREQ(ErrorText, "Mode 640x480x8 not supported.") << "driver " << driver;
        EXPECT_EQ(GraphicsActive, 0);
        // One query is expected on each of the four passes with no clearing here, so the test
        // relies on the log starting anew each time.
        EXPECT_EQ(CallsOf(VBE_MODE_INFO), 1) << "the search stops at the failed query";
    }
}

TEST_F(VesaDriversTest, A640x480x8BankedFrameFillsFourBanksAndPartOfAFifth)
{
    for (int driver : {DRIVER_VESA12, DRIVER_VESA20_BANKED}) {
        CloseGraphicsMode();
        SetGraphicsMode(driver, 640, 480, 8);
        ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
        EXPECT_EQ(WholeBanks, 4);
        // 640 * 480 is 307200 bytes: four banks take 262144 and leave 45056.
        EXPECT_EQ(LastBankBytes, 45056);
        std::vector<uint8_t> frame = FillScreen();
        // The second update starts with bank 4 still selected, so it shows that the copy goes back
        // to bank 0 by itself.
        for (int update = 0; update < 2; ++update) {
            ClearVideoBiosLog();
            UpdateScreen();
            // With 64 KiB granularity a position equals its bank number. Position 0 is expected in
            // the first update too, so the mode set must not leave bank 0 marked as already
            // selected.
            EXPECT_EQ(WindowPositions(), (std::vector<uint16_t>{0, 1, 2, 3, 4}))
                << "driver " << driver << ", update " << update;
            for (const BankSwitch& bankSwitch : BankSwitches())
                EXPECT_EQ(bankSwitch.nearCall, driver == DRIVER_VESA20_BANKED) << "driver " << driver;
            EXPECT_TRUE(VideoMemoryHolds(frame)) << "driver " << driver;
        }
    }
}

TEST_F(VesaDriversTest, SelectingTheSelectedBankMakesNoCall)
{
    for (int driver : {DRIVER_VESA12, DRIVER_VESA20_BANKED}) {
        CloseGraphicsMode();
        SetGraphicsMode(driver, 800, 600, 8);
        ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
        // Brings the library to a known bank; whether this call switches does not matter, since
        // the log is cleared after it.
        SetBank(3);
        ClearVideoBiosLog();
        SetBank(3);
        SetBank(3);
        EXPECT_TRUE(VideoBiosCalls().empty()) << "driver " << driver;
        EXPECT_TRUE(BankSwitches().empty()) << "driver " << driver;
        SetBank(4);
        // A single entry shows that the switch to a new bank still happens, and just once, after
        // the calls that were skipped.
        EXPECT_EQ(WindowPositions(), std::vector<uint16_t>{4}) << "driver " << driver;
        EXPECT_EQ(CurrentBank, 4);
    }
}

TEST_F(VesaDriversTest, TheBankNumberIsShiftedIntoGranularityUnits)
{
    const struct {
        uint16_t granularity;
        // The shift is the power of two that makes 64 KiB out of the granularity: 16 KiB goes four
        // times into a bank, so the shift is 2 and bank 3 sits at position 12.
        int32_t shift;
    } cases[] = {{64, 0}, {32, 1}, {16, 2}, {8, 3}, {4, 4}, {2, 5}, {1, 6}};
    for (const auto& c : cases) {
        CloseGraphicsMode();
        InstallVideoCard(CardWith(VBE_VERSION_2_0, c.granularity));
        SetGraphicsMode(DRIVER_VESA12, 640, 480, 8);
        ASSERT_EQ(ErrorFlags, 0u) << c.granularity << " KiB: " << ErrorText;
        EXPECT_EQ(BankShift, c.shift) << c.granularity << " KiB";
        ClearVideoBiosLog();
        SetBank(3);
        EXPECT_EQ(WindowPositions(), std::vector<uint16_t>{static_cast<uint16_t>(3 << c.shift)});
        // The byte offset is the same for every granularity, because a finer step is balanced by a
        // larger position: 3 * 64 KiB and 192 * 1 KiB are both 196608.
        EXPECT_EQ(VideoWindowOffset(), 3u * 65536) << c.granularity << " KiB";
    }
}

// Expected bytes of a rectangle copy: the rectangle's rows of `frame` over
// a background of 0xEE.
std::vector<uint8_t> RectangleOver(const std::vector<uint8_t>& frame, int x1, int y1, int x2, int y2, int pixelBytes)
{
    std::vector<uint8_t> expected(frame.size(), 0xEE);
    // The stride is taken from the mode in force, so this must run while the mode that filled
    // `frame` is still set.
    size_t stride = static_cast<size_t>(ScreenWidth) * pixelBytes;
    // Both corners belong to the rectangle, hence <= here and the + 1 in the row length.
    for (int y = y1; y <= y2; ++y) {
        size_t from = y * stride + static_cast<size_t>(x1) * pixelBytes;
        std::memcpy(&expected[from], &frame[from], static_cast<size_t>(x2 - x1 + 1) * pixelBytes);
    }
    return expected;
}

TEST_F(VesaDriversTest, ABankedRectangleAcrossABankBoundaryWritesEveryByte)
{
    // 640 x 480 x 8: row 102 runs from 65280 to 65919, across the first
    // boundary; 800 x 600 x 32: row 20 from 64000 to 67199.
    const struct {
        int width, height, depth;
        int x1, y1, x2, y2;
    } cases[] = {
        {640, 480, 8, 0, 100, 639, 104},
        {640, 480, 8, 250, 102, 260, 102},  // the boundary at x 256 inside a short row
        {640, 480, 8, 256, 102, 300, 102},  // a row that starts right on it
        {640, 480, 8, 0, 0, 255, 102},      // one that ends right on it
        {800, 600, 32, 0, 19, 799, 21},
        {800, 600, 32, 399, 0, 400, 599},   // a narrow column through every bank
    };
    for (const auto& c : cases) {
        CloseGraphicsMode();
        SetGraphicsMode(DRIVER_VESA20_BANKED, c.width, c.height, c.depth);
        ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
        std::vector<uint8_t> frame = FillScreen();
        // The same filler as in RectangleOver, so a byte written outside the rectangle counts as a
        // mismatch just like one left out inside it.
        std::memset(VideoMemory(), 0xEE, frame.size());
        UpdateScreenRect(c.x1, c.y1, c.x2, c.y2);
        // Rounds depth to whole bytes: 8 gives 1, 16 gives 2 and 32 gives 4. The added 1 would
        // make 15 bits come out as 2 as well.
        std::vector<uint8_t> expected = RectangleOver(frame, c.x1, c.y1, c.x2, c.y2, (c.depth + 1) / 8);
        // Finds the first differing byte instead of a plain yes or no. Divided by the stride it
        // gives the row: in 640 x 480 x 8, byte 65536 is row 102, x 256.
        size_t wrong = 0;
        while (wrong < expected.size() && VideoMemory()[wrong] == expected[wrong])
            ++wrong;
        EXPECT_EQ(wrong, expected.size()) << c.width << "x" << c.height << "x" << c.depth << " rectangle " << c.x1
                                          << "," << c.y1 << "-" << c.x2 << "," << c.y2 << ": byte " << wrong;
    }
}

TEST_F(VesaDriversTest, AFullBankedRectangleWritesWhatUpdateScreenWrites)
{
    // This frame is 1572864 bytes, exactly 24 banks, so it ends on a bank boundary with no partial
    // bank after it.
    SetGraphicsMode(DRIVER_VESA12, 1024, 768, 16);
    ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
    std::vector<uint8_t> frame = FillScreen();
    UpdateScreenRect(0, 0, 1023, 767);
    EXPECT_TRUE(VideoMemoryHolds(frame));
}

TEST_F(VesaDriversTest, AModeSetAgainDoesNotTrustTheBankSelectedBefore)
{
    SetGraphicsMode(DRIVER_VESA12, 640, 480, 8);
    FillScreen();
    UpdateScreen();  // ends in bank 4
    CloseGraphicsMode();
    SetGraphicsMode(DRIVER_VESA12, 640, 480, 8);
    ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
    std::vector<uint8_t> frame = FillScreen();
    // The row starts at byte 300800, which is 38656 into bank 4, and its 640 bytes stay inside
    // that bank. If the library still believed bank 4 selected from the first mode, it would skip
    // the switch.
    UpdateScreenRect(0, 470, 639, 470);  // in bank 4
    size_t row = 470 * 640;
    EXPECT_EQ(std::memcmp(VideoMemory() + row, frame.data() + row, 640), 0) << "the row lands in its own bank";
    // A skipped switch would put the row's first byte, 29, at offset 38656. Expecting 0 relies on
    // the mode set having cleared the earlier frame.
    EXPECT_EQ(VideoMemory()[row - 4 * 65536], 0) << "not in bank 0, where the card's window was after the mode set";
}

TEST_F(VesaDriversTest, TheLinearDriverMapsTheFrameBufferAndSetsTheModeWithBit14)
{
    SetGraphicsMode(DRIVER_VESA20_LINEAR, 800, 600, 32);
    ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
    EXPECT_EQ(LfbMapped, 1);
    // The whole of the card's memory is mapped, not just the 1920000 bytes of this frame.
    EXPECT_EQ(LfbMapping.size, VIDEO_CARD_STANDARD_MEMORY);
    LinearAddress base = 0;
    GetSegmentBase(static_cast<uint16_t>(VramSelector), &base);
    EXPECT_EQ(base, LfbMapping.address);
    // A segment limit is the last valid offset, hence one less than the size.
    EXPECT_EQ(SegmentLimit(static_cast<uint16_t>(VramSelector)), VIDEO_CARD_STANDARD_MEMORY - 1);
    ASSERT_FALSE(VideoBiosCalls().empty());
    // The mode set is one call among the queries of the search, so the log is scanned for it
    // rather than read at a fixed place.
    bool setWithBit14 = false;
    for (const VideoBiosCall& call : VideoBiosCalls())
        setWithBit14 |= call.ax == VBE_SET_MODE && call.bx == (0x121 | VBE_MODE_LINEAR);
    EXPECT_TRUE(setWithBit14);
    EXPECT_EQ(GetVbeMode(), 0x121 | VBE_MODE_LINEAR);
    std::vector<uint8_t> frame = FillScreen();
    UpdateScreen();
    EXPECT_TRUE(VideoMemoryHolds(frame));
    // The log was not cleared after the mode set, so this covers the setup as well as the frame.
    EXPECT_TRUE(BankSwitches().empty()) << "a linear frame needs no bank";
}

TEST_F(VesaDriversTest, TheMappingOutlivesTheModeAndTheNextMapReleasesIt)
{
    int before = PhysicalMappingsInUse();
    SetGraphicsMode(DRIVER_VESA20_LINEAR, 640, 480, 16);
    CloseGraphicsMode();
    EXPECT_EQ(LfbMapped, 1);
    EXPECT_EQ(PhysicalMappingsInUse(), before + 1);
    SetGraphicsMode(DRIVER_VESA20_LINEAR, 1024, 768, 8);
    ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
    // The count would be before + 2 if the second mode mapped the buffer without releasing the
    // first mapping.
    EXPECT_EQ(PhysicalMappingsInUse(), before + 1) << "one mapping, not two";
    CloseGraphicsMode();
    // Closing the mode keeps the mapping, so it takes this call to bring the count back.
    UnmapLfb();
    EXPECT_EQ(LfbMapped, 0);
    EXPECT_EQ(PhysicalMappingsInUse(), before);
}

TEST_F(VesaDriversTest, TheBankedDriversSetTheModeWithoutBit14OnAFreshLibrary)
{
    for (int driver : {DRIVER_VESA12, DRIVER_VESA20_BANKED}) {
        CloseGraphicsMode();
        ClearVideoBiosLog();
        SetGraphicsMode(driver, 640, 480, 15);
        ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
        // No linear mode has run in this test, so no mapping exists to make the mode set ask for
        // bit 14.
        EXPECT_EQ(GetVbeMode(), 0x110) << "driver " << driver;
        LinearAddress base = 0;
        GetSegmentBase(static_cast<uint16_t>(VramSelector), &base);
        EXPECT_EQ(base, 0xA0000u);
        // The selector covers just the 64 KiB window at A0000h, so an offset past FFFFh is outside
        // it and needs a bank switch.
        EXPECT_EQ(SegmentLimit(static_cast<uint16_t>(VramSelector)), 0xFFFFu);
    }
}

TEST_F(VesaDriversTest, AfterALinearModeABankedDriverStillShowsItsFrame)
{
    // The mapping outlives the linear mode, so the banked driver's mode set
    // asks for the frame buffer too (bit 14); the card's window works in a
    // linear mode as well, and the banks land where they belong.
    SetGraphicsMode(DRIVER_VESA20_LINEAR, 640, 480, 8);
    CloseGraphicsMode();
    for (int driver : {DRIVER_VESA12, DRIVER_VESA20_BANKED}) {
        CloseGraphicsMode();
        SetGraphicsMode(driver, 800, 600, 16);
        ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
        // Linear here describes the mode on the card, not the way of copying: the frame of 960000
        // bytes still goes out through the window, 14 whole banks and 42496 bytes.
        EXPECT_TRUE(CurrentVbeModeLinear()) << "driver " << driver;
        std::vector<uint8_t> frame = FillScreen();
        UpdateScreen();
        EXPECT_TRUE(VideoMemoryHolds(frame)) << "driver " << driver;
    }
}

TEST_F(VesaDriversTest, TheBankRoutinesAndTheProtectedModeTableStayResident)
{
    // Taken before the first banked mode, so the later totals show what that mode leaves locked.
    int locks = TotalLocks();
    SetGraphicsMode(DRIVER_VESA20_BANKED, 640, 480, 8);
    ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
    ASSERT_EQ(SetBank, SetBankProtected);
    auto covered = [](const void* address, size_t length) {
        // Counts the locks over a range, so the expected 1 rules out a second lock on the same
        // memory as well as a missing one.
        return LocksCovering(reinterpret_cast<LinearAddress>(address), length);
    };
    // The interrupt routine is expected to be locked too, although SetBank points to the
    // protected-mode one. A function has no size in C++, so its first byte stands for it.
    EXPECT_EQ(covered(reinterpret_cast<const void*>(SetBankInt), 1), 1);
    EXPECT_EQ(covered(reinterpret_cast<const void*>(SetBankProtected), 1), 1);
    EXPECT_EQ(covered(&VbePmWindow, sizeof VbePmWindow), 1);
    EXPECT_EQ(covered(reinterpret_cast<const void*>(CopyScreenBanked), 1), 1);
    EXPECT_EQ(covered(reinterpret_cast<const void*>(CopyScreenRectBanked), 1), 1);
    ASSERT_NE(VbePmTable, nullptr);
    EXPECT_EQ(covered(VbePmTable, 1), 1);
    CloseGraphicsMode();
    EXPECT_EQ(TotalLocks(), locks + 1) << "only the table's lock outlives the mode";
    SetGraphicsMode(DRIVER_VESA20_BANKED, 640, 480, 8);
    CloseGraphicsMode();
    // The total would be locks + 2 if the old table's lock had stayed behind.
    EXPECT_EQ(TotalLocks(), locks + 1) << "a fresh table takes the old one's lock with it";
}

TEST_F(VesaDriversTest, AQueryWhileAModeIsSetLeavesTheModeOnShowAlone)
{
    SetGraphicsMode(DRIVER_VESA12, 640, 480, 8);
    ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
    int width = 0, height = 0, depth = 0;
    EXPECT_EQ(QueryModeSize(0x122, &width, &height, &depth), 1);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(depth, 32);
    // A search goes through mode descriptions of its own, so it is a second way, besides the
    // query, to disturb the variables checked below.
    EXPECT_NE(VbeFIndMode(800, 600, 32), 0);
    EXPECT_EQ(ScreenWidth, 640);
    EXPECT_EQ(ScreenBytes, 640 * 480);
    // The banked copy goes by this count. Had the search left 800 x 600 x 32 described, it would
    // be 29 banks, and the update would read far past a frame of 307200 bytes.
    EXPECT_EQ(WholeBanks, 4);
    std::vector<uint8_t> frame = FillScreen();
    UpdateScreen();
    EXPECT_TRUE(VideoMemoryHolds(frame));
}

TEST_F(VesaDriversTest, ALaterFrameWithoutADriverIsNeverReadPastItsEnd)
{
    // The banked routines stay in the slots after the mode closes; a mode
    // search then describes a large mode, and DRIVER_NONE keeps the slots.
    SetGraphicsMode(DRIVER_VESA12, 1024, 768, 32);
    ASSERT_EQ(ErrorFlags, 0u) << ErrorText;
    CloseGraphicsMode();
    GetVbeInfo(2);
    // Leaves a frame of 3145728 bytes described, 48 banks, while the frame made next has 5000.
    VbeFIndMode(1024, 768, 32);
    SetGraphicsMode(DRIVER_NONE, 100, 50, 8);
    ASSERT_EQ(GraphicsActive, 1);
    // Marks the first bank, so that bytes left alone can be told from the zeros of the new frame.
    std::memset(VideoMemory(), 0xEE, 65536);
    UpdateScreen();
    EXPECT_EQ(VideoMemory()[0], 0xEE) << "a frame smaller than the banks say is not copied";
    // A row of the described mode is 4096 bytes. Row 0 fits in the 5000-byte frame and is copied;
    // row 1 would end at 8191 and is left out.
    UpdateScreenRect(0, 0, 1023, 767);
    EXPECT_EQ(VideoMemory()[0], 0) << "the one row inside the frame";
    EXPECT_EQ(VideoMemory()[4096], 0xEE) << "no row read past the frame";
    // Sets the frame to a value other than 0, so that the zero checked below must come from
    // ClearScreen.
    std::memset(Screen->pixels, 0x55, 5000);
    ClearScreen();
    EXPECT_EQ(Screen->pixels[4999], 0) << "the clear covers the frame, and no more (the sanitizers watch)";
}

}  // namespace
