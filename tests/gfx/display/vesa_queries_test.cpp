// The VBE queries against the model card: controller and mode information,
// the state a mode query leaves, the mode search, the protected-mode
// interface, the frame-buffer mapping and PrintVesaInfo's report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/vesa.h"
#include "platform/dpmi.h"
#include "platform/memory.h"
#include "platform/vbe_blocks.h"
#include "platform/video_card.h"
#include "gfx/display/vesa_fixture.h"

namespace {

using VesaQueriesTest = VesaTest;

// Each card is asked with request version 1 and with version 2, and the answer depends on the card
// alone: a 1.2 card answers 0x0102 to both. The signature is checked just for cards that answer,
// because an unanswered request still returns a block, one that holds no controller data.
TEST_F(VesaQueriesTest, GetVbeInfoGivesTheVersionOfTheExtensionOrZero)
{
    const struct {
        uint16_t card;
        uint16_t expected;
    } cases[] = {{VBE_VERSION_2_0, 0x0200}, {VBE_VERSION_1_2, 0x0102}, {VBE_VERSION_NONE, 0}};
    for (const auto& c : cases) {
        InstallVideoCard(CardWith(c.card));
        for (int version : {1, 2}) {
            EXPECT_EQ(GetVbeInfo(version), c.expected) << "card " << std::hex << c.card << ", request " << version;
            if (c.expected) {
                EXPECT_EQ(std::string(VbeInfoBlock.signature, 4), "VESA");
            }
        }
    }
    // Controller memory is counted in 64 KiB units, so 2 MiB gives 2097152 / 65536 = 32.
    InstallVideoCard(CardWith(VBE_VERSION_2_0, 64, 2 * 1024 * 1024));
    GetVbeInfo(2);
    EXPECT_EQ(VbeInfoBlock.totalMemory, 32) << "64 KiB units";
}

// The expected figures follow from the mode's size. Depth 15 takes two bytes a pixel, so 0x110
// needs 640 x 480 x 2 = 614400 bytes: nine whole banks of 65536 make 589824, and 24576 remain for
// the last. Where the frame divides evenly, as in 0x105, the remainder is 0 and not a full bank. A
// frame under 64 KiB, as in 0x130, has no whole bank and lies entirely in the remainder.
TEST_F(VesaQueriesTest, AModeQueryDescribesTheModeInTheDisplayState)
{
    const struct {
        uint16_t mode;
        int32_t width, height, depth, bytes, wholeBanks, lastBankBytes;
    } cases[] = {
        {0x101, 640, 480, 8, 307200, 4, 45056},      {0x103, 800, 600, 8, 480000, 7, 21248},
        {0x105, 1024, 768, 8, 786432, 12, 0},        {0x110, 640, 480, 15, 614400, 9, 24576},
        {0x115, 800, 600, 24, 1440000, 21, 63744},   {0x122, 1024, 768, 32, 3145728, 48, 0},
        {0x130, 320, 200, 8, 64000, 0, 64000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QueryModeInfo(c.mode), 1) << std::hex << c.mode;
        EXPECT_EQ(ScreenWidth, c.width) << std::hex << c.mode;
        EXPECT_EQ(ScreenHeight, c.height) << std::hex << c.mode;
        EXPECT_EQ(ScreenDepth, c.depth) << std::hex << c.mode;
        EXPECT_EQ(ScreenBytes, c.bytes) << std::hex << c.mode;
        EXPECT_EQ(WholeBanks, c.wholeBanks) << std::hex << c.mode;
        EXPECT_EQ(LastBankBytes, c.lastBankBytes) << std::hex << c.mode;
        EXPECT_EQ(ModeHasLfb(), 1) << std::hex << c.mode;
        EXPECT_EQ(BankShift, 0) << std::hex << c.mode;
    }
    EXPECT_EQ(QueryModeInfo(0x1FF), 0) << "a mode the card does not have";
    // Minus one is a size no mode can have, so a write by the failing query below would show.
    int width = -1, height = -1, depth = -1;
    EXPECT_EQ(QueryModeSize(0x1FF, &width, &height, &depth), 0);
    EXPECT_EQ(width, -1) << "left as it was";
    EXPECT_EQ(QueryModeSize(0x117, &width, &height, &depth), 1);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(depth, 16);
}

// The shift turns a 64 KiB bank number into a window position counted in granules: with 16 KiB
// granules a bank spans 64 / 16 = 4 of them, hence a shift of 2. Zero, sizes that are not a power
// of two such as 48, and sizes above 64 have no such shift. The mode query itself still returns 1
// for them, so a caller has to look at BankShift as well as at the result.
TEST_F(VesaQueriesTest, TheBankShiftFollowsTheGranularityAndEndsOnAnyOther)
{
    const struct {
        uint16_t granularity;
        int32_t shift;
    } cases[] = {{64, 0}, {32, 1}, {16, 2}, {8, 3}, {4, 4},   {2, 5},   {1, 6},
                 {0, VBE_NO_BANK_SHIFT},   {48, VBE_NO_BANK_SHIFT}, {3, VBE_NO_BANK_SHIFT},
                 {128, VBE_NO_BANK_SHIFT}, {0xFFFF, VBE_NO_BANK_SHIFT}};
    for (const auto& c : cases) {
        InstallVideoCard(CardWith(VBE_VERSION_2_0, c.granularity));
        EXPECT_EQ(QueryModeInfo(0x101), 1) << c.granularity << " KiB";
        EXPECT_EQ(BankShift, c.shift) << c.granularity << " KiB";
    }
}

// A card whose list holds `modes` in that order.
VideoCard CardListing(std::vector<VideoCardMode> modes)
{
    // The rest of the card stays standard, so a test that uses this differs from the others just
    // in its mode list.
    VideoCard card = StandardVideoCard();
    card.modes = std::move(modes);
    return card;
}

// Both 0x180 and 0x101 are 640 x 480 at 8 bits, and the earlier entry wins even though it is the
// one without a linear frame buffer. Every candidate is queried through the shared display state,
// so the state after a search belongs to the last mode looked at, whether it matched or not. After
// the failed 32-bit search that is 0x181, the end of the list. Finding nothing gives 0 and raises
// no error.
TEST_F(VesaQueriesTest, TheSearchTakesTheFirstListedMatch)
{
    InstallVideoCard(CardListing({{0x150, 800, 600, 16, true},
                                  {0x180, 640, 480, 8, false},
                                  {0x101, 640, 480, 8, true},
                                  {0x181, 640, 480, 16, true}}));
    GetVbeInfo(2);
    EXPECT_EQ(VbeFIndMode(640, 480, 8), 0x180);
    EXPECT_EQ(CallsOf(VBE_MODE_INFO), 2) << "it stops at the match";
    EXPECT_EQ(ModeHasLfb(), 0) << "the found mode was the last queried";
    EXPECT_EQ(VbeFIndMode(640, 480, 16), 0x181);
    EXPECT_EQ(VbeFIndMode(640, 480, 32), 0);
    EXPECT_EQ(ScreenWidth, 640) << "the state describes the last mode queried";
    EXPECT_EQ(ScreenDepth, 16);
    EXPECT_EQ(ErrorFlags, 0u);
}

TEST_F(VesaQueriesTest, TheSearchReadsAtMost1024ListEntries)
{
    // Index 1023 is the 1024th entry and the last one the search may reach; index 1024 is one past
    // the limit. The other entries are 320 x 240, so they can't match.
    for (size_t matchAt : {1023u, 1024u}) {
        std::vector<VideoCardMode> modes;
        for (size_t i = 0; i < 1100; ++i)
            modes.push_back({static_cast<uint16_t>(0x200 + i), 320, 240, 8, false});
        modes[matchAt] = {static_cast<uint16_t>(0x200 + matchAt), 640, 480, 8, false};
        InstallVideoCard(CardListing(modes));
        GetVbeInfo(2);
        // The log is emptied here so that the count of 1024 below covers the search alone.
        ClearVideoBiosLog();
        int found = VbeFIndMode(640, 480, 8);
        if (matchAt < 1024) {
            EXPECT_EQ(found, static_cast<int>(0x200 + matchAt));
        } else {
            EXPECT_EQ(found, 0) << "entry 1025 is never read";
            EXPECT_EQ(CallsOf(VBE_MODE_INFO), 1024);
        }
    }
}

// The far pointer to the mode list keeps its segment in the high word, which is how the test
// recognises the transfer buffer. Reaching 0x130 takes 15 mode queries before it, each of which
// overwrites that buffer, so a search that read the list in place would go astray after its first
// query.
TEST_F(VesaQueriesTest, TheListIsCopiedBeforeTheQueriesReuseTheTransferBuffer)
{
    GetVbeInfo(2);
    // This card hands a VBE 2.0 request its list inside the block, which is
    // the transfer buffer that every mode query overwrites.
    EXPECT_EQ(VbeInfoBlock.videoModePtr >> 16, TRANSFER_BUFFER_SEGMENT);
    EXPECT_EQ(VbeFIndMode(320, 200, 8), 0x130) << "the last of 16 entries";
    EXPECT_EQ(VbeFIndMode(640, 480, 8), 0x101) << "a later search reads the list from the block's copy";
    EXPECT_EQ(ErrorFlags, 0u);
}

TEST_F(VesaQueriesTest, AFailedQueryEndsTheSearchWithItsOwnError)
{
    InstallVideoCard(CardListing({{0x101, 640, 480, 8, true}, {0x103, 800, 600, 8, true}}));
    // The BIOS lists a mode it then does not know.
    uint8_t* list = ConventionalMemory() + VIDEO_BIOS_SEGMENT * 16 + VIDEO_BIOS_MODE_LIST;
    // List entries are 16-bit words, low byte first, so byte 2 is the low half of the second entry
    // and 0x103 becomes 0x177. The change has to come after the card is installed and before
    // GetVbeInfo reads the list. The search wants 800 x 600, so it passes 0x101 and runs into the
    // unknown mode.
    list[2] = 0x77;
    GetVbeInfo(2);
    EXPECT_EQ(VbeFIndMode(800, 600, 8), 0);
    EXPECT_EQ(ErrorFlags, ERROR_VBE);
    EXPECT_STREQ(ErrorText, "Mode detection error in VbeFIndMode().");
}

// A table that was fetched stays in use until a new one is completely ready. Success replaces it
// and gives back the old memory and lock, so both totals stay one above their starting values
// however often it is fetched. Failure, by lack of memory or by a BIOS without the interface,
// returns 0 and leaves the pointer alone.
TEST_F(VesaQueriesTest, ThePmInterfaceIsCopiedIntoAResidentTableWithItsWindowRoutine)
{
    int locks = TotalLocks();
    long live = LiveAllocations();
    ASSERT_EQ(GetVbePmInterface(), 1);
    ASSERT_NE(VbePmTable, nullptr);
    // The first two bytes of the table are the window routine's offset from the table's start, low
    // byte first.
    uint16_t windowOffset = static_cast<uint16_t>(VbePmTable[0] | VbePmTable[1] << 8);
    EXPECT_EQ(VbePmWindow, VbePmTable + windowOffset);
    EXPECT_EQ(TotalLocks(), locks + 1);
    EXPECT_EQ(LiveAllocations(), live + 1);
    ASSERT_EQ(GetVbePmInterface(), 1);
    EXPECT_EQ(TotalLocks(), locks + 1) << "the earlier table went with its lock";
    EXPECT_EQ(LiveAllocations(), live + 1);

    uint8_t* kept = VbePmTable;
    // The count starts at this call, so 1 makes the very next allocation fail.
    FailAllocationAt(1);
    EXPECT_EQ(GetVbePmInterface(), 0) << "no memory for a new table";
    EXPECT_EQ(VbePmTable, kept) << "the one in use stays";

    InstallVideoCard(CardWith(VBE_VERSION_1_2));
    EXPECT_EQ(GetVbePmInterface(), 0) << "a 1.2 BIOS has none";
    EXPECT_EQ(VbePmTable, kept);
}

// The mode query comes first because it sets the bank shift; the standard card gives 0 for this
// mode, so bank 2 is also window position 2. Both routes must move the same window: the
// protected-mode one by a near call that leaves the BIOS log empty, SetBankInt by a single
// window-control call.
TEST_F(VesaQueriesTest, TheProtectedModeBankRoutineMovesTheWindowWithoutAnInterrupt)
{
    ASSERT_EQ(QueryModeInfo(0x101), 1);
    ASSERT_EQ(GetVbePmInterface(), 1);
    // Drops the calls made by the two queries above, which would otherwise spoil the check for an
    // empty log.
    ClearVideoBiosLog();
    SetBankProtected(2);
    ASSERT_EQ(BankSwitches().size(), 1u);
    EXPECT_EQ(BankSwitches()[0].position, 2);
    EXPECT_TRUE(BankSwitches()[0].nearCall);
    EXPECT_TRUE(VbeFunctionsCalled().empty());
    EXPECT_EQ(CurrentBank, 2);
    SetBankInt(3);
    EXPECT_EQ(VbeFunctionsCalled(), std::vector<uint16_t>{VBE_WINDOW_CONTROL});
    EXPECT_EQ(VideoWindowPosition(), 3);
}

TEST_F(VesaQueriesTest, MapLfbGivesTheLinearAddressOrZero)
{
    GetVbeInfo(2);
    QueryModeInfo(0x101);
    LinearAddress linear = MapLfb();
    EXPECT_NE(linear, 0u);
    EXPECT_EQ(LfbMapped, 1);
    EXPECT_EQ(LfbMapping.address, linear);
    EXPECT_EQ(PhysicalMappingsInUse(), 1);

    // The mapping made above is still held here. The failing MapLfb must therefore end with no
    // mapping at all, not with the old one still counted.
    InstallVideoCard([] {
        VideoCard card = StandardVideoCard();
        card.lfbMappable = false;
        return card;
    }());
    GetVbeInfo(2);
    QueryModeInfo(0x101);
    EXPECT_EQ(MapLfb(), 0u);
    EXPECT_EQ(LfbMapped, 0);
    EXPECT_EQ(PhysicalMappingsInUse(), 0) << "the earlier mapping was released first";
}

// Google Test allows one capture of stdout at a time, so every capture is ended here before the
// text is handed back.
std::string VesaReport()
{
    ::testing::internal::CaptureStdout();
    PrintVesaInfo();
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(VesaQueriesTest, PrintVesaInfoDescribesTheController)
{
    EXPECT_EQ(VesaReport(),
              "Vesa 2.0 detected.\n"
              "OEM: Kelp model VBE card\n"
              "Video Memory: 4.0 MB\n"
              "Vendor: Kelp\n"
              "Product: Model VBE card\n"
              "ProductRev: Revision 1\n");
    EXPECT_EQ(ErrorFlags, 0u);

    InstallVideoCard(CardWith(VBE_VERSION_1_2, 64, 1536 * 1024));
    // Clearing the block forces a new request. PrintVesaInfo reuses a block that already holds an
    // answer and would otherwise describe the previous card.
    VbeInfoBlock = {};
    EXPECT_EQ(VesaReport(),
              "Vesa 1.2 detected.\n"
              "OEM: Kelp model VBE card\n"
              "Video Memory: 1.5 MB\n");

    InstallVideoCard(CardWith(VBE_VERSION_NONE));
    VbeInfoBlock = {};
    EXPECT_EQ(VesaReport(), "");
    EXPECT_EQ(ErrorFlags, ERROR_MODE);
    EXPECT_STREQ(ErrorText, "Vesa not detected.");
}

// With the answer already in the block, the report must not call the BIOS even once.
TEST_F(VesaQueriesTest, PrintVesaInfoReusesABlockThatHoldsAnAnswer)
{
    GetVbeInfo(2);
    ClearVideoBiosLog();
    VesaReport();
    EXPECT_TRUE(VbeFunctionsCalled().empty());
}

TEST_F(VesaQueriesTest, AnUnansweredRequestIsNoAnswerForALaterReport)
{
    InstallVideoCard(CardWith(VBE_VERSION_NONE));
    VbeInfoBlock = {};
    // A VBE 1.2 driver asks first, as the "VESA" request; the BIOS says
    // nothing, which leaves the request in the buffer it comes back through.
    EXPECT_EQ(GetVbeInfo(1), 0);
    EXPECT_EQ(VesaReport(), "") << "no controller to describe";
    EXPECT_EQ(ErrorFlags, ERROR_MODE);
    EXPECT_STREQ(ErrorText, "Vesa not detected.");
    // The flag is cleared so that the second report has to raise the error itself.
    ErrorFlags = 0;
    EXPECT_EQ(VesaReport(), "") << "a second report, after its own unanswered requests";
    EXPECT_EQ(ErrorFlags, ERROR_MODE);
}

TEST_F(VesaQueriesTest, LongStringsAreCutAt255Characters)
{
    GetVbeInfo(2);
    // The string is changed in the card's own memory, at the place the block points to, so
    // GetVbeInfo has to come first. The report then reuses that block and follows the same
    // pointer.
    uint8_t* oem = ConventionalMemory() + RealModeLinear(VbeInfoBlock.oemStringPtr);
    std::memset(oem, 'x', 0x40 * 8);  // runs over the strings after it, unterminated
    std::string report = VesaReport();
    // The label before the 255 characters and the line end after them pin the length from both
    // sides: one character more or less and the text isn't found.
    EXPECT_NE(report.find("OEM: " + std::string(255, 'x') + "\n"), std::string::npos) << report;
}

}  // namespace
