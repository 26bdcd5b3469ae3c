// The model video card: its configuration, the firmware data it keeps in
// conventional memory, its VBE mode and bank window, and the log of the
// program's BIOS calls. See platform/video_card.h.
#include "platform/video_card.h"

#include <cstring>

#include "platform/dpmi.h"
#include "platform/vbe_blocks.h"
#include "platform/vbe_protected_mode.h"
#include "platform/vga.h"

namespace {

constexpr uint32_t MEMORY_UNIT = 64 * 1024;

constexpr const char* OEM_STRING = "Kelp model VBE card";
constexpr const char* VENDOR_NAME = "Kelp";
constexpr const char* PRODUCT_NAME = "Model VBE card";
constexpr const char* PRODUCT_REVISION = "Revision 1";

// Row order matters: WriteFirmware walks the modes in this order, so it is also the order of the
// mode list a program reads.
constexpr VideoCardMode STANDARD_MODES[] = {
    {0x101, 640, 480, 8, true},   {0x110, 640, 480, 15, true},  {0x111, 640, 480, 16, true},
    {0x112, 640, 480, 24, true},  {0x120, 640, 480, 32, true},  {0x103, 800, 600, 8, true},
    {0x113, 800, 600, 15, true},  {0x114, 800, 600, 16, true},  {0x115, 800, 600, 24, true},
    {0x121, 800, 600, 32, true},  {0x105, 1024, 768, 8, true},  {0x116, 1024, 768, 15, true},
    {0x117, 1024, 768, 16, true}, {0x118, 1024, 768, 24, true}, {0x122, 1024, 768, 32, true},
    {0x130, 320, 200, 8, true},
};

// A vbeMode of 0 means no VBE mode, and linear is then false. windowPosition counts granularity
// units, not bytes.
struct CardState {
    VideoCard card;
    uint16_t vbeMode = 0;
    bool linear = false;
    uint16_t windowPosition = 0;
    std::vector<VideoBiosCall> calls;
    std::vector<BankSwitch> switches;
};

// Held on the heap and never destroyed: the machine powers on during static
// initialisation and back ends may still run from exit handlers.
CardState& State()
{
    static auto* state = new CardState;
    return *state;
}

bool ValidDepth(uint8_t bits)
{
    return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

bool FitsMemory(const VideoCardMode& mode)
{
    // The product is taken in 64 bits so it cannot wrap before the comparison. 1024 x 768 at 32
    // bits has a pitch of 4096 and needs 3145728 bytes, so it fits from 3 MiB up.
    return uint64_t{VideoCardModePitch(mode)} * mode.height <= VideoMemorySize();
}

uint8_t* Firmware(uint16_t offset)
{
    return ConventionalMemory() + RealModeLinear(RealModePointer(VIDEO_BIOS_SEGMENT, offset));
}

void WriteString(uint16_t offset, const char* text)
{
    std::strcpy(reinterpret_cast<char*>(Firmware(offset)), text);
}

// The strings, the interface table and the mode list of what the BIOS offers.
void WriteFirmware(const VideoCard& card)
{
    // Wipes what an earlier card left, so a card without VBE leaves zeros here.
    std::memset(Firmware(0), 0, 0x8000);
    if (card.vbeVersion == VBE_VERSION_NONE)
        return;
    WriteString(VIDEO_BIOS_OEM_STRING, OEM_STRING);
    WriteString(VIDEO_BIOS_VENDOR_NAME, VENDOR_NAME);
    WriteString(VIDEO_BIOS_PRODUCT_NAME, PRODUCT_NAME);
    WriteString(VIDEO_BIOS_PRODUCT_REV, PRODUCT_REVISION);
    if (card.vbeVersion >= VBE_VERSION_2_0)
        WriteVbePmTable(Firmware(VIDEO_BIOS_PM_TABLE));
    uint8_t* list = Firmware(VIDEO_BIOS_MODE_LIST);
    // `card` must be the installed State().card, not a copy: the lookup below returns addresses
    // inside that vector, and comparing addresses is what drops a repeated number or an unusable
    // mode.
    for (const VideoCardMode& mode : card.modes) {
        // Listed once, and only if the BIOS offers it.
        if (FindVideoCardMode(mode.number) != &mode)
            continue;
        std::memcpy(list, &mode.number, 2);
        list += 2;
    }
    // Written even when no mode qualifies, so a reader still finds the end.
    std::memcpy(list, &VBE_MODE_LIST_END, 2);
}

template <typename Entry>
void Append(std::vector<Entry>& log, const Entry& entry)
{
    // A full log loses its older half in one go, which spares shifting the vector on every later
    // call.
    if (log.size() >= VIDEO_BIOS_LOG_LIMIT)
        log.erase(log.begin(), log.begin() + VIDEO_BIOS_LOG_LIMIT / 2);
    log.push_back(entry);
}

}  // namespace

VideoCard StandardVideoCard()
{
    return {
        .vbeVersion = VBE_VERSION_2_0,
        .memoryBytes = VIDEO_CARD_STANDARD_MEMORY,
        .windowGranularity = 64,
        .modes = {std::begin(STANDARD_MODES), std::end(STANDARD_MODES)},
        .lfbMappable = true,
    };
}

void InstallVideoCard(const VideoCard& card)
{
    CardState& state = State();
    state.card = card;
    if (state.card.modes.size() > VIDEO_CARD_MAX_MODES)
        state.card.modes.resize(VIDEO_CARD_MAX_MODES);
    // Rounds down to whole 64 KiB units before the clamp: 1000000 bytes give 15 units, 983040
    // bytes. The size must be set before WriteFirmware, whose mode checks compare against it.
    SetVideoMemorySize(card.memoryBytes / MEMORY_UNIT * MEMORY_UNIT);
    // Reads the size back so the record holds the clamped value.
    state.card.memoryBytes = VideoMemorySize();
    SetVideoMode(VIDEO_MODE_TEXT);
    NoteVbeMode(0, false);
    WriteFirmware(state.card);
    if (state.card.vbeVersion >= VBE_VERSION_2_0 && state.card.lfbMappable)
        PublishPhysicalMemory(VIDEO_CARD_LFB_ADDRESS, VideoMemory(), VideoMemorySize());
    else
        WithdrawPhysicalMemory(VIDEO_CARD_LFB_ADDRESS);
    ClearVideoBiosLog();
}

const VideoCard& InstalledVideoCard()
{
    return State().card;
}

const VideoCardMode* FindVideoCardMode(uint16_t number)
{
    // The first entry with the number decides; a later duplicate is not tried even if the first is
    // unusable. The pointer goes stale when another card is installed.
    for (const VideoCardMode& mode : State().card.modes)
        if (mode.number == number)
            return ValidDepth(mode.bitsPerPixel) && mode.width > 0 && mode.height > 0 && FitsMemory(mode) ? &mode
                                                                                                       : nullptr;
    return nullptr;
}

uint32_t VideoCardModePitch(const VideoCardMode& mode)
{
    // Adding 1 makes 15 bits take two bytes and leaves the other depths alone: 16 / 8 = 2, 9 / 8 =
    // 1, 25 / 8 = 3. A 640-pixel row at 15 bits is 1280 bytes.
    return mode.width * ((mode.bitsPerPixel + 1u) / 8);
}

uint16_t CurrentVbeMode()
{
    return State().vbeMode;
}

bool CurrentVbeModeLinear()
{
    return State().linear;
}

void NoteVbeMode(uint16_t number, bool linear)
{
    State().vbeMode = number;
    State().linear = number != 0 && linear;
    // Resets only the record; the offset itself goes back to 0 in SetVideoMode or SetVbeVideoMode,
    // so the two calls belong together.
    State().windowPosition = 0;
}

bool SetVideoWindow(uint16_t position, bool nearCall)
{
    CardState& state = State();
    // Logged before the range check, so refused switches appear too.
    Append(state.switches, {position, nearCall});
    // With 64 KiB granularity position 3 gives offset 196608; on a 256 KiB card position 4 gives
    // 262144, which is refused and leaves the window where it was.
    uint64_t offset = uint64_t{position} * state.card.windowGranularity * 1024;
    if (offset >= VideoMemorySize())
        return false;
    state.windowPosition = position;
    SetVideoWindowOffset(static_cast<uint32_t>(offset));
    return true;
}

uint16_t VideoWindowPosition()
{
    return State().windowPosition;
}

// A live reference: later calls append to it and may drop its older half.
const std::vector<VideoBiosCall>& VideoBiosCalls()
{
    return State().calls;
}

const std::vector<BankSwitch>& BankSwitches()
{
    return State().switches;
}

void LogVideoBiosCall(const VideoBiosCall& call)
{
    Append(State().calls, call);
}

void ClearVideoBiosLog()
{
    State().calls.clear();
    State().switches.clear();
}
