// PrintVesaInfo: the VBE controller described on standard output, for text
// mode before a graphics mode is set.
#include <cstdio>
#include <cstring>

#include "gfx/display/error.h"
#include "gfx/display/vbe_calls.h"
#include "gfx/display/vesa.h"

namespace {

constexpr size_t STRING_LIMIT = 255;

// "NAME: " and the string at real-mode address `pointer`.
void PrintString(const char* format, uint32_t pointer)
{
    char text[STRING_LIMIT + 1];
    ReadVbeString(pointer, text, STRING_LIMIT);
    std::printf(format, text);
}

}  // namespace

void PrintVesaInfo()
{
    if (std::memcmp(VbeInfoBlock.signature, VBE_SIGNATURE, 4) != 0 && GetVbeInfo(2) < VBE_2 &&
        GetVbeInfo(1) < VBE_1) {
        RaiseError(ERROR_MODE, "Vesa not detected.");
        return;
    }
    const uint16_t version = VbeInfoBlock.vbeVersion;
    // BCD: the high byte is the major version, the low byte the minor.
    std::printf("Vesa %.1f detected.\n", (version >> 8) + (version & 0xFF) / 10.0);
    PrintString("OEM: %s\n", VbeInfoBlock.oemStringPtr);
    std::printf("Video Memory: %.1f MB\n", VbeInfoBlock.totalMemory * 65536.0 / 1048576.0);
    if (version >= VBE_2) {
        PrintString("Vendor: %s\n", VbeInfoBlock.oemVendorNamePtr);
        PrintString("Product: %s\n", VbeInfoBlock.oemProductNamePtr);
        PrintString("ProductRev: %s\n", VbeInfoBlock.oemProductRevPtr);
    }
}
