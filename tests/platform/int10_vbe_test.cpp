// The VESA BIOS Extension of the model card at register level: each
// function called through interrupt 10h with the blocks in conventional
// memory, read back as the published layouts, on the cards tests choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dpmi.h"
#include "platform/int10_video_bios.h"
#include "platform/interrupts.h"
#include "platform/registers.h"
#include "platform/vbe_blocks.h"
#include "platform/vbe_protected_mode.h"
#include "platform/vga.h"
#include "platform/vga_dac.h"
#include "platform/video_card.h"
#include "support/fresh_machine.h"

namespace {

class VbeBiosTest : public FreshMachine {};

// A buffer in conventional memory, as a program passes it.
constexpr uint16_t BUFFER_SEGMENT = 0x8000;
// The offset is not zero, so an answer written at the segment's start instead of at ES:DI would
// miss the block the tests read.
constexpr uint16_t BUFFER_OFFSET = 0x0010;

// Linear address is segment times 16 plus offset: 0x80000 + 0x10 = 0x80010. The pointer looks
// straight into conventional memory, so its contents change with the next call that fills the
// block; the helpers below copy the block out for that reason.
uint8_t* Buffer()
{
    return ConventionalMemory() + BUFFER_SEGMENT * 16 + BUFFER_OFFSET;
}

// ES:DI points at the buffer on every call, whether or not the function fills a block. Results are
// in the returned registers, and a function that answers with a pointer of its own, such as
// VBE_PM_INTERFACE, gives it in the returned ES:DI.
Registers Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    regs.es = BUFFER_SEGMENT;
    regs.di = BUFFER_OFFSET;
    RealModeInterrupt(VIDEO_BIOS_INTERRUPT, regs);
    return regs;
}

// `request` is the four-letter signature the caller puts in the block, "VESA" or "VBE2". The
// returned block is a copy, but a pointer inside it may lead back into Buffer(), so follow its
// lists before calling the BIOS again.
VbeInfoBlockLayout ControllerInfo(const char* request, uint16_t* ax)
{
    // The fill must come before the signature or it would wipe it out. Bytes the BIOS leaves alone
    // stay 0xCC, which is how the tests tell a 256-byte answer from a 512-byte one.
    std::memset(Buffer(), 0xCC, sizeof(VbeInfoBlockLayout));
    std::memcpy(Buffer(), request, 4);
    *ax = Call(VBE_CONTROLLER_INFO).ax;
    VbeInfoBlockLayout info;
    std::memcpy(&info, Buffer(), sizeof info);
    return info;
}

// The mode number travels in CX, hence the 0 for BX. The buffer is not cleared first, so after a
// failed call the returned block may hold what an earlier call left; check `ax` before using it.
ModeInfoBlockLayout ModeInfo(uint16_t mode, uint16_t* ax)
{
    *ax = Call(VBE_MODE_INFO, 0, mode).ax;
    ModeInfoBlockLayout info;
    std::memcpy(&info, Buffer(), sizeof info);
    return info;
}

// `pointer` is a real-mode far pointer with the segment in its upper 16 bits. The text is read up
// to its terminating zero.
std::string StringAt(uint32_t pointer)
{
    return reinterpret_cast<const char*>(ConventionalMemory() + RealModeLinear(pointer));
}

// The list carries no count and ends at VBE_MODE_LIST_END, which is not returned. The loop
// condition first copies two bytes into `mode`, then tests them; memcpy avoids reading a uint16_t
// through a byte pointer that may be unaligned.
std::vector<uint16_t> ListAt(uint32_t pointer)
{
    std::vector<uint16_t> modes;
    const uint8_t* at = ConventionalMemory() + RealModeLinear(pointer);
    for (uint16_t mode; std::memcpy(&mode, at, 2), mode != VBE_MODE_LIST_END; at += 2)
        modes.push_back(mode);
    return modes;
}

// The card's own order is kept, so comparing this with ListAt also checks the order of the BIOS's
// list.
std::vector<uint16_t> NumbersOf(const VideoCard& card)
{
    std::vector<uint16_t> numbers;
    for (const VideoCardMode& mode : card.modes)
        numbers.push_back(mode.number);
    return numbers;
}

TEST_F(VbeBiosTest, ControllerInformationOfAVbe2Card)
{
    uint16_t ax = 0;
    VbeInfoBlockLayout info = ControllerInfo("VESA", &ax);
    EXPECT_EQ(ax, VBE_SUCCESS);
    EXPECT_EQ(std::string(info.signature, 4), "VESA");
    EXPECT_EQ(info.vbeVersion, 0x0200);
    EXPECT_EQ(info.totalMemory, 64) << "4 MiB in 64 KiB units";
    EXPECT_EQ(StringAt(info.oemStringPtr), "Kelp model VBE card");
    EXPECT_EQ(StringAt(info.oemVendorNamePtr), "Kelp");
    EXPECT_EQ(StringAt(info.oemProductNamePtr), "Model VBE card");
    EXPECT_EQ(StringAt(info.oemProductRevPtr), "Revision 1");
    EXPECT_EQ(info.videoModePtr >> 16, VIDEO_BIOS_SEGMENT) << "a plain request gets the list in the BIOS";
    EXPECT_EQ(ListAt(info.videoModePtr), NumbersOf(StandardVideoCard()));
    EXPECT_EQ(Buffer()[256], 0xCC) << "a plain request gets 256 bytes";

    info = ControllerInfo("VBE2", &ax);
    EXPECT_EQ(ax, VBE_SUCCESS);
    EXPECT_EQ(std::string(info.signature, 4), "VESA");
    // The list starts 34 bytes into the block: offset 0x10 + 34 = 0x32 in segment 0x8000.
    EXPECT_EQ(info.videoModePtr, RealModePointer(BUFFER_SEGMENT, BUFFER_OFFSET + 34))
        << "a VBE2 request gets the list in the block's reserved bytes";
    EXPECT_EQ(ListAt(info.videoModePtr), NumbersOf(StandardVideoCard()));
    // ControllerInfo filled this last byte with 0xCC, so a 0 here shows that the BIOS wrote to the
    // end of the block.
    EXPECT_EQ(Buffer()[511], 0) << "a VBE2 request gets all 512 bytes";
}

TEST_F(VbeBiosTest, ALongListStaysInTheBiosEvenForAVbe2Request)
{
    VideoCard card = StandardVideoCard();
    // The 200 extra modes need 400 bytes for their numbers, more than the 222 reserved bytes from
    // offset 34 up to 256. At 320 x 240 x 8 one mode takes 76,800 bytes, so memory size is no
    // reason to leave any of them out.
    for (uint16_t i = 0; i < 200; ++i)
        card.modes.push_back({static_cast<uint16_t>(0x200 + i), 320, 240, 8, false});
    InstallVideoCard(card);
    uint16_t ax = 0;
    VbeInfoBlockLayout info = ControllerInfo("VBE2", &ax);
    EXPECT_EQ(info.videoModePtr >> 16, VIDEO_BIOS_SEGMENT);
    // The sizes match only if the longer list is neither cut short nor filtered.
    EXPECT_EQ(ListAt(info.videoModePtr).size(), card.modes.size());
}

// The card's version decides, not the request: "VBE2" is asked for here, yet the answer has the
// short form that a plain request gets from a 2.0 card.
TEST_F(VbeBiosTest, AVbe12CardHasNoVersion2Fields)
{
    VideoCard card = StandardVideoCard();
    card.vbeVersion = VBE_VERSION_1_2;
    InstallVideoCard(card);
    uint16_t ax = 0;
    VbeInfoBlockLayout info = ControllerInfo("VBE2", &ax);
    EXPECT_EQ(ax, VBE_SUCCESS);
    EXPECT_EQ(info.vbeVersion, 0x0102);
    EXPECT_EQ(info.oemVendorNamePtr, 0u);
    EXPECT_EQ(info.videoModePtr >> 16, VIDEO_BIOS_SEGMENT);
    EXPECT_EQ(Buffer()[256], 0xCC) << "a 1.2 BIOS fills 256 bytes";
    ModeInfoBlockLayout mode = ModeInfo(0x101, &ax);
    EXPECT_EQ(ax, VBE_SUCCESS);
    EXPECT_EQ(mode.modeAttributes & VBE_MODE_HAS_LFB, 0) << "no frame buffer before 2.0";
    EXPECT_EQ(mode.physBasePtr, 0u);
    // AX coming back unchanged means the function does not exist, which differs from VBE_FAILED,
    // where a known function refuses the request.
    EXPECT_EQ(Call(VBE_PM_INTERFACE).ax, VBE_PM_INTERFACE) << "a function it does not know";
    EXPECT_EQ(Call(VBE_SET_MODE, 0x101 | VBE_MODE_LINEAR).ax, VBE_FAILED);
}

// The pitch is the width times the whole bytes a pixel takes: a 15-bit pixel takes two, so 640
// gives 1280, and a 24-bit pixel takes three, so 1024 gives 3072. Packed-pixel modes have no
// colour fields, so their mask columns are 0.
TEST_F(VbeBiosTest, ModeInformationDescribesEachModeAsLaidOut)
{
    const struct {
        uint16_t mode;
        uint16_t width, height;
        uint8_t bits;
        uint16_t pitch;
        uint8_t model;
        // Sizes and positions are in bits. In mode 0x110 green fills bits 5 to 9 and red bits 10
        // to 14; in 0x114 green has a sixth bit, which moves red up to bit 11.
        uint8_t redSize, redAt, greenSize, greenAt;
    } cases[] = {
        {0x101, 640, 480, 8, 640, VBE_MEMORY_PACKED_PIXEL, 0, 0, 0, 0},
        {0x110, 640, 480, 15, 1280, VBE_MEMORY_DIRECT_COLOUR, 5, 10, 5, 5},
        {0x114, 800, 600, 16, 1600, VBE_MEMORY_DIRECT_COLOUR, 5, 11, 6, 5},
        {0x118, 1024, 768, 24, 3072, VBE_MEMORY_DIRECT_COLOUR, 8, 16, 8, 8},
        {0x121, 800, 600, 32, 3200, VBE_MEMORY_DIRECT_COLOUR, 8, 16, 8, 8},
        {0x130, 320, 200, 8, 320, VBE_MEMORY_PACKED_PIXEL, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uint16_t ax = 0;
        ModeInfoBlockLayout info = ModeInfo(c.mode, &ax);
        EXPECT_EQ(ax, VBE_SUCCESS) << std::hex << c.mode;
        // The mask picks out the three attributes this test needs, so other attribute bits may
        // take any value.
        EXPECT_EQ(info.modeAttributes & (VBE_MODE_SUPPORTED | VBE_MODE_GRAPHICS | VBE_MODE_HAS_LFB),
                  VBE_MODE_SUPPORTED | VBE_MODE_GRAPHICS | VBE_MODE_HAS_LFB)
            << std::hex << c.mode;
        // Granularity and size are in KiB: one step moves the window by its whole 64 KiB.
        EXPECT_EQ(info.winGranularity, 64);
        EXPECT_EQ(info.winSize, 64);
        EXPECT_EQ(info.winASegment, 0xA000);
        EXPECT_EQ(info.xResolution, c.width) << std::hex << c.mode;
        EXPECT_EQ(info.yResolution, c.height) << std::hex << c.mode;
        EXPECT_EQ(info.bitsPerPixel, c.bits) << std::hex << c.mode;
        EXPECT_EQ(info.bytesPerScanLine, c.pitch) << std::hex << c.mode;
        EXPECT_EQ(info.memoryModel, c.model) << std::hex << c.mode;
        EXPECT_EQ(info.redMaskSize, c.redSize) << std::hex << c.mode;
        EXPECT_EQ(info.redFieldPosition, c.redAt) << std::hex << c.mode;
        EXPECT_EQ(info.greenMaskSize, c.greenSize) << std::hex << c.mode;
        EXPECT_EQ(info.greenFieldPosition, c.greenAt) << std::hex << c.mode;
        EXPECT_EQ(info.physBasePtr, VIDEO_CARD_LFB_ADDRESS) << std::hex << c.mode;
    }
}

TEST_F(VbeBiosTest, TheCardOffersOnlyModesItsMemoryHolds)
{
    VideoCard card = StandardVideoCard();
    card.memoryBytes = 1024 * 1024 + 1000;  // rounded down to 1 MiB
    // The index counts on the order of the standard card's modes: entry 2 has to be mode 0x111,
    // which the checks below expect to lack a frame buffer.
    card.modes[2].linear = false;            // 640 x 480 x 16
    InstallVideoCard(card);
    EXPECT_EQ(VideoMemorySize(), 1024u * 1024);
    uint16_t ax = 0;
    VbeInfoBlockLayout info = ControllerInfo("VESA", &ax);
    EXPECT_EQ(info.totalMemory, 16);
    std::vector<uint16_t> listed = ListAt(info.videoModePtr);
    // For example 0x118 needs 1024 x 768 x 3 = 2,359,296 bytes, over the 1,048,576 present, while
    // 0x114 in the next list needs 800 x 600 x 2 = 960,000 and fits.
    for (uint16_t big : {0x120, 0x115, 0x116, 0x117, 0x118, 0x121, 0x122})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), big), 0) << std::hex << big << " does not fit";
    for (uint16_t fits : {0x101, 0x111, 0x112, 0x114, 0x105, 0x130})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), fits), 1) << std::hex << fits;
    // A mode kept off the list is refused by the information call and by the mode set alike.
    ModeInfo(0x122, &ax);
    EXPECT_EQ(ax, VBE_FAILED);
    EXPECT_EQ(Call(VBE_SET_MODE, 0x122).ax, VBE_FAILED);
    ModeInfoBlockLayout noLfb = ModeInfo(0x111, &ax);
    EXPECT_EQ(noLfb.modeAttributes & VBE_MODE_HAS_LFB, 0);
    EXPECT_EQ(noLfb.physBasePtr, 0u);
    EXPECT_EQ(Call(VBE_SET_MODE, 0x111 | VBE_MODE_LINEAR).ax, VBE_FAILED) << "no frame buffer to show it in";
    // Both mode sets above failed, so the machine must still show the text mode it started in.
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
}

TEST_F(VbeBiosTest, SettingAModeShowsItAtItsSizeAndDepth)
{
    // A known pattern throughout memory lets one byte tell whether a mode set cleared it.
    std::memset(VideoMemory(), 0x5A, VideoMemorySize());
    EXPECT_EQ(Call(VBE_SET_MODE, 0x114 | VBE_MODE_KEEP_MEMORY).ax, VBE_SUCCESS);
    EXPECT_EQ(VideoMemory()[1000], 0x5A) << "bit 15 keeps memory";
    VideoPicture picture;
    ASSERT_TRUE(DisplayedPicture(&picture));
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
    EXPECT_EQ(picture.depth, 16);
    EXPECT_EQ(picture.pitch, 1600u);
    EXPECT_EQ(picture.pixels, VideoMemory());
    // The keep-memory bit is not reported back with the mode number, whereas the linear bit is, as
    // the next mode shows.
    EXPECT_EQ(Call(VBE_GET_MODE).bx, 0x114);

    EXPECT_EQ(Call(VBE_SET_MODE, 0x101 | VBE_MODE_LINEAR).ax, VBE_SUCCESS);
    EXPECT_EQ(VideoMemory()[1000], 0) << "without bit 15 memory is cleared";
    EXPECT_EQ(Call(VBE_GET_MODE).bx, 0x101 | VBE_MODE_LINEAR);
    EXPECT_EQ(VideoMode(), 0x101);
    // DAC components have six bits, so 63 is full intensity.
    EXPECT_EQ(DacEntry(15).red, 63) << "an 8-bit mode loads the default palette";

    EXPECT_EQ(Call(VBE_SET_MODE, 0x13).ax, VBE_SUCCESS) << "the BIOS's own modes";
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    EXPECT_EQ(Call(VBE_GET_MODE).bx, 0x13);
    // These two sets are refused, and the check after them shows that a refused set leaves the
    // current mode running.
    EXPECT_EQ(Call(VBE_SET_MODE, 0x12).ax, VBE_FAILED);
    EXPECT_EQ(Call(VBE_SET_MODE, 0x1FF).ax, VBE_FAILED);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    // This goes through the plain BIOS mode set, and the VBE query must still report the result:
    // both paths share one current mode.
    Call(0x0003);
    EXPECT_EQ(Call(VBE_GET_MODE).bx, VIDEO_MODE_TEXT);
}

TEST_F(VbeBiosTest, WindowAMovesInGranularityUnits)
{
    VideoCard card = StandardVideoCard();
    // With 4 KiB steps, position 17 is byte 69,632, which no 64 KiB step could reach, so the test
    // fails if the granularity is ignored.
    card.windowGranularity = 4;
    InstallVideoCard(card);
    Call(VBE_SET_MODE, 0x101);
    EXPECT_EQ(Call(VBE_WINDOW_CONTROL, 0x0000, 0, 17).ax, VBE_SUCCESS);
    EXPECT_EQ(VideoWindowOffset(), 17u * 4096);
    EXPECT_EQ(Call(VBE_WINDOW_CONTROL, 0x0100).dx, 17) << "BH 1 reads it back";
    EXPECT_EQ(Call(VBE_WINDOW_CONTROL, 0x0001, 0, 2).ax, VBE_FAILED) << "there is no window B";
    // 1024 x 4096 bytes is exactly the card's 4 MiB, the first position with no memory behind it.
    EXPECT_EQ(Call(VBE_WINDOW_CONTROL, 0x0000, 0, 1024).ax, VBE_FAILED) << "past the memory's end";
    EXPECT_EQ(VideoWindowOffset(), 17u * 4096) << "a failed move leaves the window";
    Call(VBE_SET_MODE, 0x103);
    EXPECT_EQ(VideoWindowOffset(), 0u) << "a mode set puts it back at 0";
    std::vector<uint16_t> positions;
    for (const BankSwitch& bankSwitch : BankSwitches())
        positions.push_back(bankSwitch.position);
    // The refused move to 1024 is in the log. The request for window B, the read-back and the
    // return to 0 at the mode set are not.
    EXPECT_EQ(positions, (std::vector<uint16_t>{17, 1024})) << "each move asked for, logged";
}

TEST_F(VbeBiosTest, TheProtectedModeTableHoldsAWindowRoutineThatWorksWhereverItIsCopied)
{
    Registers regs = Call(VBE_PM_INTERFACE);
    ASSERT_EQ(regs.ax, VBE_SUCCESS);
    ASSERT_GE(regs.cx, sizeof(VbePmTableHeader));
    // CX gives the table's length in bytes. Calling the routine from this copy, at an address the
    // BIOS never saw, shows that it does not depend on where it lies.
    std::vector<uint8_t> copy(regs.cx);
    std::memcpy(copy.data(), ConventionalMemory() + RealModeLinear(RealModePointer(regs.es, regs.di)), regs.cx);
    VbePmTableHeader header;
    std::memcpy(&header, copy.data(), sizeof header);
    // The header's entries are byte offsets from the start of the table, so they hold for the copy
    // too.
    ASSERT_LT(header.setWindow, regs.cx);
    Call(VBE_SET_MODE, 0x101);
    // Drops the interrupt calls made so far, so that the single entries expected below can come
    // from the near call alone.
    ClearVideoBiosLog();
    Registers window{};
    window.bx = 0;
    window.dx = 3;
    CallNearCode(copy.data() + header.setWindow, window);
    // The standard card moves in 64 KiB steps, so position 3 is byte 196,608.
    EXPECT_EQ(VideoWindowOffset(), 3u * 65536);
    ASSERT_EQ(VideoBiosCalls().size(), 1u);
    EXPECT_TRUE(VideoBiosCalls()[0].nearCall);
    EXPECT_EQ(VideoBiosCalls()[0].dx, 3);
    ASSERT_EQ(BankSwitches().size(), 1u);
    EXPECT_TRUE(BankSwitches()[0].nearCall);

    // DX is 1 here, so if either call were taken for the window routine, the window would move to
    // 65,536 and the check below would notice.
    Registers other{};
    other.dx = 1;
    CallNearCode(copy.data() + header.setDisplayStart, other);
    CallNearCode(copy.data(), other);  // not code at all
    EXPECT_EQ(VideoWindowOffset(), 3u * 65536) << "other bytes do nothing";
    EXPECT_EQ(Call(VBE_PM_INTERFACE, 1).ax, VBE_FAILED) << "BL must be 0";
}

// Plain BIOS functions go into the same log as the VBE ones, in the order they were called.
TEST_F(VbeBiosTest, EveryCallIsLoggedWithItsRegisters)
{
    Call(VBE_MODE_INFO, 0, 0x101);
    Call(VBE_WINDOW_CONTROL, 0, 0, 5);
    Call(0x0013);
    ASSERT_EQ(VideoBiosCalls().size(), 3u);
    EXPECT_EQ(VideoBiosCalls()[0].ax, VBE_MODE_INFO);
    EXPECT_EQ(VideoBiosCalls()[0].cx, 0x101);
    EXPECT_EQ(VideoBiosCalls()[1].dx, 5);
    EXPECT_EQ(VideoBiosCalls()[2].ax, 0x0013);
    EXPECT_FALSE(VideoBiosCalls()[2].nearCall);
    ClearVideoBiosLog();
    EXPECT_TRUE(VideoBiosCalls().empty());
    EXPECT_TRUE(BankSwitches().empty());
}

TEST_F(VbeBiosTest, TheLogKeepsItsNewestEntries)
{
    // CX carries the loop counter as a tag, so the last entry can be recognised: the final pass
    // sends the limit plus 9.
    for (size_t i = 0; i < VIDEO_BIOS_LOG_LIMIT + 10; ++i)
        Call(VBE_GET_MODE, 0, static_cast<uint16_t>(i));
    // An upper bound, not an exact size: the test leaves open how many old entries are dropped at
    // a time.
    EXPECT_LE(VideoBiosCalls().size(), VIDEO_BIOS_LOG_LIMIT);
    EXPECT_EQ(VideoBiosCalls().back().cx, static_cast<uint16_t>(VIDEO_BIOS_LOG_LIMIT + 9));
}

TEST_F(VbeBiosTest, TheFrameBufferIsPublishedOnlyWhenTheCardCanMapIt)
{
    LinearAddress linear = 0;
    // Mapping returns 0 on success and -1 on failure. The address it gives is that of
    // VideoMemory() itself, so writes through it reach the card without a copy.
    EXPECT_EQ(MapPhysicalAddress(VIDEO_CARD_LFB_ADDRESS, VideoMemorySize(), &linear), 0);
    EXPECT_EQ(linear, reinterpret_cast<LinearAddress>(VideoMemory()));
    EXPECT_EQ(MapPhysicalAddress(VIDEO_CARD_LFB_ADDRESS, VideoMemorySize() + 1, &linear), -1);
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type to loop over.
    for (auto change : {+[](VideoCard& c) { c.lfbMappable = false; }, +[](VideoCard& c) { c.vbeVersion = VBE_VERSION_1_2; }}) {
        VideoCard card = StandardVideoCard();
        change(card);
        InstallVideoCard(card);
        // 0x10000 bytes is well within the card's memory, so the refusal comes from the changed
        // card and not from the size.
        EXPECT_EQ(MapPhysicalAddress(VIDEO_CARD_LFB_ADDRESS, 0x10000, &linear), -1);
    }
}

TEST_F(VbeBiosTest, PowerOnBringsTheStandardCardBack)
{
    VideoCard card = StandardVideoCard();
    card.vbeVersion = VBE_VERSION_NONE;
    card.memoryBytes = 512 * 1024;
    InstallVideoCard(card);
    // Leaves an entry in the call log, so that the log being empty after the reset means
    // something.
    Call(0x0013);
    ResetMachine();
    EXPECT_EQ(InstalledVideoCard().vbeVersion, VBE_VERSION_2_0);
    EXPECT_EQ(VideoMemorySize(), VIDEO_CARD_STANDARD_MEMORY);
    EXPECT_TRUE(VideoBiosCalls().empty());
    uint16_t ax = 0;
    ControllerInfo("VESA", &ax);
    EXPECT_EQ(ax, VBE_SUCCESS);
}

}  // namespace
