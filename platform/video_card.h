// The model video card behind the video BIOS: which VESA BIOS Extension it
// has, its memory, its bank window and its modes, and a log of what the
// program asked of its BIOS, so tests can check the calls and the bank
// switches a driver made.
//
// The machine powers on with StandardVideoCard(); a test installs another
// with InstallVideoCard, and ResetMachine brings the standard one back.
//
// The card's firmware data lives in conventional memory, in the video BIOS
// segment C000h: the OEM, vendor, product and revision strings, the mode
// list and the VBE 2.0 protected-mode interface table. The frame buffer sits
// at physical address VIDEO_CARD_LFB_ADDRESS, published to the DPMI host so
// that function 0800h can map it.
//
// Implemented in platform/video_card.cpp; the VBE functions that answer from
// it are platform/int10_vbe.cpp, the protected-mode routines
// platform/vbe_protected_mode.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One mode of the extension.
struct VideoCardMode {
    uint16_t number;
    uint16_t width;
    uint16_t height;
    uint8_t bitsPerPixel;  // 8 (through the DAC), 15, 16, 24 or 32
    bool linear;           // has a linear frame buffer (on a VBE 2.0 card)
};

struct VideoCard {
    uint16_t vbeVersion;         // BCD: 0x0200, 0x0102, or 0 for no extension
    uint32_t memoryBytes;        // rounded down to 64 KiB, at least 256 KiB
    uint16_t windowGranularity;  // KiB; a real card has 64 >> k, tests try others
    // In the order of the BIOS's mode list. The list names only the modes
    // whose frame fits the card's memory.
    std::vector<VideoCardMode> modes;
    // False: the frame buffer is not published, so mapping it fails.
    bool lfbMappable;
};

constexpr uint16_t VBE_VERSION_NONE = 0;
constexpr uint16_t VBE_VERSION_1_2 = 0x0102;
constexpr uint16_t VBE_VERSION_2_0 = 0x0200;

constexpr uint32_t VIDEO_CARD_LFB_ADDRESS = 0xE0000000;
constexpr uint32_t VIDEO_CARD_STANDARD_MEMORY = 4 * 1024 * 1024;

// The video BIOS segment and where the firmware data lies in it.
constexpr uint16_t VIDEO_BIOS_SEGMENT = 0xC000;
constexpr uint16_t VIDEO_BIOS_OEM_STRING = 0x0000;
constexpr uint16_t VIDEO_BIOS_VENDOR_NAME = 0x0040;
constexpr uint16_t VIDEO_BIOS_PRODUCT_NAME = 0x0080;
constexpr uint16_t VIDEO_BIOS_PRODUCT_REV = 0x00C0;
constexpr uint16_t VIDEO_BIOS_PM_TABLE = 0x0100;
constexpr uint16_t VIDEO_BIOS_MODE_LIST = 0x0200;
// The segment's 32 KiB of firmware hold at most this many modes.
constexpr size_t VIDEO_CARD_MAX_MODES = (0x8000 - VIDEO_BIOS_MODE_LIST) / 2 - 1;

// VBE 2.0, 4 MiB, a 64 KiB window granularity, every mode with a linear
// frame buffer: 640 x 480, 800 x 600 and 1024 x 768 at 8, 15, 16, 24 and 32
// bits (the standard numbers where there are ones), then 320 x 200 x 8.
VideoCard StandardVideoCard();

// Replaces the card and powers it on: text mode, memory cleared, window A
// at 0, the firmware data rewritten, the frame buffer published (or
// withdrawn), the log emptied. Modes past VIDEO_CARD_MAX_MODES are dropped.
void InstallVideoCard(const VideoCard& card);
const VideoCard& InstalledVideoCard();

// The card's mode `number` as the BIOS offers it (listed, its frame fits the
// memory), or null.
const VideoCardMode* FindVideoCardMode(uint16_t number);
// The bytes from one row of `mode` to the next: rows are packed, the width
// times the bytes of a pixel (a 15-bit pixel takes two).
uint32_t VideoCardModePitch(const VideoCardMode& mode);

// The VBE mode the card is in, 0 while it is in a BIOS mode; whether it
// shows it through the linear frame buffer.
uint16_t CurrentVbeMode();
bool CurrentVbeModeLinear();
// For the VBE BIOS: records the mode it entered (0 for a BIOS mode).
void NoteVbeMode(uint16_t number, bool linear);

// Moves window A to `position` granularity units (4F05h, or the
// protected-mode window routine when `nearCall`) and logs the switch. False,
// with the window where it was, when the position lies past the memory.
bool SetVideoWindow(uint16_t position, bool nearCall);
uint16_t VideoWindowPosition();

// The log. Every interrupt 10h call, with the registers it came with, and
// every call of the protected-mode window routine; separately, every window
// A position set, in order. Each list holds at most VIDEO_BIOS_LOG_LIMIT
// entries: once it is full, its older half goes.
struct VideoBiosCall {
    uint16_t ax, bx, cx, dx;
    bool nearCall;  // the protected-mode routine, not the interrupt
};
struct BankSwitch {
    uint16_t position;
    bool nearCall;
};
constexpr size_t VIDEO_BIOS_LOG_LIMIT = 65536;
const std::vector<VideoBiosCall>& VideoBiosCalls();
const std::vector<BankSwitch>& BankSwitches();
void LogVideoBiosCall(const VideoBiosCall& call);
void ClearVideoBiosLog();
