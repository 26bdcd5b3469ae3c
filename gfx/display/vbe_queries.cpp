// The VBE state and the queries the drivers share: controller information,
// mode information and the mode search.
#include <cstring>

#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/vbe_calls.h"
#include "gfx/display/vesa.h"

int32_t WholeBanks = 0;
int32_t LastBankBytes = 0;
int32_t BankShift = 0;
int32_t CurrentBank = 0;
int32_t LfbMapped = 0;
LfbMappingRecord LfbMapping = {};
VbeInfoBlockLayout VbeInfoBlock = {};
ModeInfoBlockLayout ModeInfoBlock = {};
uint8_t* VbePmTable = nullptr;
const void* VbePmWindow = nullptr;

namespace {

constexpr char EXTENDED_REQUEST[4] = {'V', 'B', 'E', '2'};
constexpr int MODE_LIST_LIMIT = 1024;
constexpr int32_t LARGEST_BANK_SHIFT = 6;  // a 1 KiB granularity

// The k with 64 >> k = `granularity`, or VBE_NO_BANK_SHIFT. The search
// ends at 1 KiB: a granularity that is no power of two up to 64 has none.
int32_t BankShiftFor(uint32_t granularity)
{
    for (int32_t shift = 0; shift <= LARGEST_BANK_SHIFT; ++shift)
        if (granularity == (64u >> shift))
            return shift;
    return VBE_NO_BANK_SHIFT;
}

// The display and bank state of the mode ModeInfoBlock describes.
void DescribeQueriedMode()
{
    BankShift = BankShiftFor(ModeInfoBlock.winGranularity);
    ScreenWidth = ModeInfoBlock.xResolution;
    ScreenHeight = ModeInfoBlock.yResolution;
    ScreenDepth = ModeInfoBlock.bitsPerPixel;
    int64_t bytes = int64_t{ScreenWidth} * ScreenHeight * ((ScreenDepth + 1) / 8);
    ScreenBytes = static_cast<int32_t>(bytes);
    WholeBanks = ScreenBytes >> 16;
    LastBankBytes = ScreenBytes & 0xFFFF;
}

}  // namespace

uint16_t GetVbeInfo(int version)
{
    std::memcpy(VbeInfoBlock.signature, version == 1 ? VBE_SIGNATURE : EXTENDED_REQUEST, 4);
    std::memcpy(VbeTransferBuffer(), &VbeInfoBlock, sizeof VbeInfoBlock);
    Registers regs{};
    regs.ax = VBE_CONTROLLER_INFO;
    CallVbe(regs, true);
    std::memcpy(&VbeInfoBlock, VbeTransferBuffer(), sizeof VbeInfoBlock);
    if (regs.ax != VBE_SUCCESS) {
        // The buffer still holds the request, whose "VESA" would pass for
        // an answer (PrintVesaInfo takes one as it finds it).
        std::memset(VbeInfoBlock.signature, 0, sizeof VbeInfoBlock.signature);
        return 0;
    }
    if (std::memcmp(VbeInfoBlock.signature, VBE_SIGNATURE, 4) != 0)
        return 0;
    return VbeInfoBlock.vbeVersion;
}

int QueryModeInfo(int mode)
{
    Registers regs{};
    regs.ax = VBE_MODE_INFO;
    regs.cx = static_cast<uint16_t>(mode);
    CallVbe(regs, true);
    std::memcpy(&ModeInfoBlock, VbeTransferBuffer(), sizeof ModeInfoBlock);
    // While a mode is on show its routines read this state: a query then
    // must not make them copy another mode's size.
    if (!GraphicsActive)
        DescribeQueriedMode();
    return regs.ax == VBE_SUCCESS;
}

int QueryModeSize(int mode, int* width, int* height, int* depth)
{
    if (!QueryModeInfo(mode))
        return 0;
    *width = ModeInfoBlock.xResolution;
    *height = ModeInfoBlock.yResolution;
    *depth = ModeInfoBlock.bitsPerPixel;
    return 1;
}

int ModeHasLfb()
{
    return (ModeInfoBlock.modeAttributes & VBE_MODE_HAS_LFB) ? 1 : 0;
}

int VbeFIndMode(int width, int height, int depth)
{
    // The list may live in the transfer buffer, which the queries reuse:
    // it is copied whole first.
    uint16_t modes[MODE_LIST_LIMIT];
    int count = 0;
    uint32_t list = RealModeLinear(VbeInfoBlock.videoModePtr);
    while (count < MODE_LIST_LIMIT &&
           ReadVbeData(list + 2 * static_cast<uint32_t>(count), &modes[count], 2) &&
           modes[count] != VBE_MODE_LIST_END)
        ++count;
    for (int i = 0; i < count; ++i) {
        if (!QueryModeInfo(modes[i])) {
            RaiseError(ERROR_VBE, "Mode detection error in VbeFIndMode().");
            return 0;
        }
        if (ModeInfoBlock.xResolution == width && ModeInfoBlock.yResolution == height &&
            ModeInfoBlock.bitsPerPixel == depth)
            return modes[i];
    }
    return 0;
}
