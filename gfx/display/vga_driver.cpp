// DRIVER_VGA: BIOS mode 13h, 320 x 200 with 256 colours, video memory in the
// 64000 bytes of the window at A0000h.
#include "gfx/display/cpu.h"
#include "gfx/display/display_drivers.h"
#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/library_startup.h"
#include "gfx/display/screen_routines.h"
#include "platform/dpmi.h"

namespace {

constexpr int VGA_WIDTH = 320;
constexpr int VGA_HEIGHT = 200;
constexpr int VGA_DEPTH = 8;
constexpr int VGA_BIOS_MODE = 0x13;
constexpr LinearAddress VGA_MEMORY_BASE = 0xA0000;
constexpr uint32_t VGA_MEMORY_BYTES = VGA_WIDTH * VGA_HEIGHT;

}  // namespace

void RunVgaDriver(int width, int height, int depth)
{
    // Tested before the BIOS call, so a refused size leaves the mode, the routines and the
    // selector as they were.
    if (width != VGA_WIDTH || height != VGA_HEIGHT || depth != VGA_DEPTH) {
        RaiseError(ERROR_MODE, "Plixo only supports 320x200x256 VGA mode.");
        return;
    }
    SetBiosMode(VGA_BIOS_MODE);
    // Both copies round the size down to their word; 64000 divides by 8 and by 4, so no pixels are
    // dropped at the end.
    UpdateScreen = CpuHasMmx ? CopyScreenLinear8 : CopyScreenLinear4;
    UpdateScreenRect = CopyScreenRectLinear;
    ClearScreen = CpuHasMmx ? ClearScreen8 : ClearScreen4;
    SetSegmentBase(static_cast<uint16_t>(VramSelector), VGA_MEMORY_BASE);
    // The limit is the last valid offset, not a size: 64000 bytes give 63999.
    SetSegmentLimit(static_cast<uint16_t>(VramSelector), VGA_MEMORY_BYTES - 1);
    // This path makes no VBE mode query, which would fill in the display state, so it is set here.
    ScreenWidth = VGA_WIDTH;
    ScreenHeight = VGA_HEIGHT;
    ScreenDepth = VGA_DEPTH;
    ScreenBytes = VGA_WIDTH * VGA_HEIGHT;
}
