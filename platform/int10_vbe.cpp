// The VESA BIOS Extension of the video BIOS (interrupt 10h, AH = 4Fh) on the
// installed model card (platform/video_card.h).
//
//   4F00h  ES:DI -> 512-byte buffer: controller information. "VESA",
//          the version, TotalMemory, and real-mode pointers to the OEM,
//          vendor, product and revision strings and to the mode list, all
//          in the BIOS segment; but when the buffer starts with "VBE2" on a
//          2.0 card the list goes into the buffer's reserved bytes if it
//          fits there (so it is gone once the buffer is used again). A 1.2
//          card fills 256 bytes and no 2.0 fields.
//   4F01h  CX = mode, ES:DI -> 256-byte buffer: mode information. Rows are
//          packed (BytesPerScanLine = width x bytes a pixel); bit 7 of the
//          attributes and PhysBasePtr only for a mode with a linear frame
//          buffer on a 2.0 card.
//   4F02h  BX = mode, bit 14 the linear frame buffer, bit 15 keep memory;
//          modes below 100h are the BIOS's own (03h and 13h). An 8-bit mode
//          loads the default palette, as mode 13h does.
//   4F03h  BX = the current mode (bit 14 while linear).
//   4F05h  BH = 0: set window BL (only A, 0) to DX granularity units;
//          BH = 1: DX = its position.
//   4F0Ah  BL = 0: ES:DI = the protected-mode interface table, CX its
//          length. A 1.2 card does not know the function.
// AX = 004Fh on success, 014Fh on failure; a function the card does not
// know, or any function on a card without the extension, leaves the
// registers as they were.
#include <cstddef>
#include <cstring>

#include "platform/dpmi.h"
#include "platform/int10_video_bios.h"
#include "platform/vbe_blocks.h"
#include "platform/vbe_protected_mode.h"
#include "platform/vga.h"
#include "platform/video_card.h"

namespace {

constexpr char SIGNATURE[4] = {'V', 'E', 'S', 'A'};
constexpr char EXTENDED_REQUEST[4] = {'V', 'B', 'E', '2'};
constexpr uint16_t VBE_1_BLOCK_BYTES = 256;
constexpr uint16_t WINDOW_SIZE_KB = 64;
constexpr uint16_t WINDOW_SEGMENT = 0xA000;
constexpr uint8_t WINDOW_USABLE = 0x07;  // exists, readable, writable
constexpr uint8_t CHARACTER_WIDTH = 8;
constexpr uint8_t CHARACTER_HEIGHT = 16;

bool IsVbe2(const VideoCard& card)
{
    return card.vbeVersion >= VBE_VERSION_2_0;
}

// The caller's buffer at ES:DI, or null when `bytes` of it do not fit in
// conventional memory.
uint8_t* CallerBuffer(const Registers& regs, uint32_t bytes)
{
    uint32_t at = RealModeLinear(RealModePointer(regs.es, regs.di));
    if (at + bytes > CONVENTIONAL_MEMORY_SIZE)
        return nullptr;
    return ConventionalMemory() + at;
}

// A normalised real-mode pointer to linear address `linear`.
uint32_t PointerTo(uint32_t linear)
{
    return RealModePointer(static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0xF));
}

void Answer(Registers& regs, bool success)
{
    regs.ax = success ? VBE_SUCCESS : VBE_FAILED;
}

// Puts the mode list, terminator included, into the reserved bytes of a
// "VBE2" request when it fits there, and points VideoModePtr at it.
void ListInBuffer(const Registers& regs, VbeInfoBlockLayout* info)
{
    const uint8_t* list = ConventionalMemory() + RealModeLinear(info->videoModePtr);
    size_t bytes = 0;
    do {
        bytes += 2;
        if (bytes > sizeof info->reserved)
            return;
    } while (std::memcmp(list + bytes - 2, &VBE_MODE_LIST_END, 2) != 0);
    std::memcpy(info->reserved, list, bytes);
    constexpr uint32_t RESERVED = offsetof(VbeInfoBlockLayout, reserved);
    if (regs.di + RESERVED <= 0xFFFF)
        info->videoModePtr = RealModePointer(regs.es, static_cast<uint16_t>(regs.di + RESERVED));
    else
        info->videoModePtr = PointerTo(RealModeLinear(RealModePointer(regs.es, regs.di)) + RESERVED);
}

void ControllerInformation(Registers& regs, const VideoCard& card)
{
    uint8_t* buffer = CallerBuffer(regs, sizeof(VbeInfoBlockLayout));
    if (!buffer)
        return Answer(regs, false);
    bool extended = IsVbe2(card) && std::memcmp(buffer, EXTENDED_REQUEST, 4) == 0;
    VbeInfoBlockLayout info{};
    std::memcpy(info.signature, SIGNATURE, 4);
    info.vbeVersion = card.vbeVersion;
    info.oemStringPtr = RealModePointer(VIDEO_BIOS_SEGMENT, VIDEO_BIOS_OEM_STRING);
    info.videoModePtr = RealModePointer(VIDEO_BIOS_SEGMENT, VIDEO_BIOS_MODE_LIST);
    info.totalMemory = static_cast<uint16_t>(VideoMemorySize() / 0x10000);
    if (IsVbe2(card)) {
        info.oemSoftwareRev = 0x0100;
        info.oemVendorNamePtr = RealModePointer(VIDEO_BIOS_SEGMENT, VIDEO_BIOS_VENDOR_NAME);
        info.oemProductNamePtr = RealModePointer(VIDEO_BIOS_SEGMENT, VIDEO_BIOS_PRODUCT_NAME);
        info.oemProductRevPtr = RealModePointer(VIDEO_BIOS_SEGMENT, VIDEO_BIOS_PRODUCT_REV);
    }
    if (extended)
        ListInBuffer(regs, &info);
    std::memcpy(buffer, &info, extended ? sizeof info : VBE_1_BLOCK_BYTES);
    Answer(regs, true);
}

// Where red, green, blue and the unused bits sit in a direct-colour pixel.
void SetColourFields(uint8_t bits, ModeInfoBlockLayout* info)
{
    struct Fields {
        uint8_t redSize, redAt, greenSize, greenAt, blueSize, blueAt, spareSize, spareAt;
    };
    Fields fields{};
    switch (bits) {
    case 15:
        fields = {5, 10, 5, 5, 5, 0, 1, 15};
        break;
    case 16:
        fields = {5, 11, 6, 5, 5, 0, 0, 0};
        break;
    case 24:
        fields = {8, 16, 8, 8, 8, 0, 0, 0};
        break;
    case 32:
        fields = {8, 16, 8, 8, 8, 0, 8, 24};
        break;
    default:
        return;
    }
    info->redMaskSize = fields.redSize;
    info->redFieldPosition = fields.redAt;
    info->greenMaskSize = fields.greenSize;
    info->greenFieldPosition = fields.greenAt;
    info->blueMaskSize = fields.blueSize;
    info->blueFieldPosition = fields.blueAt;
    info->rsvdMaskSize = fields.spareSize;
    info->rsvdFieldPosition = fields.spareAt;
}

void ModeInformation(Registers& regs, const VideoCard& card)
{
    const VideoCardMode* mode = FindVideoCardMode(regs.cx);
    uint8_t* buffer = CallerBuffer(regs, sizeof(ModeInfoBlockLayout));
    if (!mode || !buffer)
        return Answer(regs, false);
    bool linear = IsVbe2(card) && mode->linear;
    uint32_t pitch = VideoCardModePitch(*mode);
    uint32_t pages = VideoMemorySize() / (pitch * mode->height);
    ModeInfoBlockLayout info{};
    info.modeAttributes = VBE_MODE_SUPPORTED | VBE_MODE_OPTIONAL_INFO | VBE_MODE_COLOUR | VBE_MODE_GRAPHICS |
                          (linear ? VBE_MODE_HAS_LFB : 0);
    info.winAAttributes = WINDOW_USABLE;
    info.winGranularity = card.windowGranularity;
    info.winSize = WINDOW_SIZE_KB;
    info.winASegment = WINDOW_SEGMENT;
    info.bytesPerScanLine = static_cast<uint16_t>(pitch);
    info.xResolution = mode->width;
    info.yResolution = mode->height;
    info.xCharSize = CHARACTER_WIDTH;
    info.yCharSize = CHARACTER_HEIGHT;
    info.numberOfPlanes = 1;
    info.bitsPerPixel = mode->bitsPerPixel;
    info.numberOfBanks = 1;
    info.memoryModel = mode->bitsPerPixel == 8 ? VBE_MEMORY_PACKED_PIXEL : VBE_MEMORY_DIRECT_COLOUR;
    info.numberOfImagePages = static_cast<uint8_t>(pages > 256 ? 255 : pages - 1);
    info.reserved1 = 1;
    SetColourFields(mode->bitsPerPixel, &info);
    info.physBasePtr = linear ? VIDEO_CARD_LFB_ADDRESS : 0;
    std::memcpy(buffer, &info, sizeof info);
    Answer(regs, true);
}

void SetMode(Registers& regs, const VideoCard& card)
{
    uint16_t number = regs.bx & VBE_MODE_NUMBER_MASK;
    bool linear = regs.bx & VBE_MODE_LINEAR;
    if (number < VBE_FIRST_MODE)
        return Answer(regs, SetBiosVideoMode(static_cast<uint8_t>(number)));
    const VideoCardMode* mode = FindVideoCardMode(number);
    if (!mode || (linear && !(IsVbe2(card) && mode->linear)))
        return Answer(regs, false);
    SetVbeVideoMode(number, mode->width, mode->height, mode->bitsPerPixel, VideoCardModePitch(*mode),
                    !(regs.bx & VBE_MODE_KEEP_MEMORY));
    NoteVbeMode(number, linear);
    if (mode->bitsPerPixel == 8)
        LoadDefaultPalette();
    Answer(regs, true);
}

void GetMode(Registers& regs)
{
    uint16_t mode = CurrentVbeMode();
    regs.bx = mode ? static_cast<uint16_t>(mode | (CurrentVbeModeLinear() ? VBE_MODE_LINEAR : 0)) : VideoMode();
    Answer(regs, true);
}

void WindowControl(Registers& regs)
{
    if (regs.bl != 0)
        return Answer(regs, false);
    switch (regs.bh) {
    case 0:
        return Answer(regs, SetVideoWindow(regs.dx, false));
    case 1:
        regs.dx = VideoWindowPosition();
        return Answer(regs, true);
    default:
        return Answer(regs, false);
    }
}

void ProtectedModeInterface(Registers& regs, const VideoCard& card)
{
    if (!IsVbe2(card))
        return;
    if (regs.bl != 0)
        return Answer(regs, false);
    regs.cx = VbePmTableLength();
    regs.es = VIDEO_BIOS_SEGMENT;
    regs.di = VIDEO_BIOS_PM_TABLE;
    Answer(regs, true);
}

}  // namespace

void AnswerVbeFunction(Registers& regs)
{
    const VideoCard& card = InstalledVideoCard();
    if (card.vbeVersion == VBE_VERSION_NONE)
        return;
    switch (regs.ax) {
    case VBE_CONTROLLER_INFO:
        return ControllerInformation(regs, card);
    case VBE_MODE_INFO:
        return ModeInformation(regs, card);
    case VBE_SET_MODE:
        return SetMode(regs, card);
    case VBE_GET_MODE:
        return GetMode(regs);
    case VBE_WINDOW_CONTROL:
        return WindowControl(regs);
    case VBE_PM_INTERFACE:
        return ProtectedModeInterface(regs, card);
    default:
        return;
    }
}
