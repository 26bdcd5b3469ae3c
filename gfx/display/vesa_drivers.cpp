// DRIVER_AUTODETECT and the three VBE drivers. Each refuses with its own
// message before it sets a mode, so a failed SetGraphicsMode leaves the
// display as it was.
#include "gfx/display/cpu.h"
#include "gfx/display/display_drivers.h"
#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/library_startup.h"
#include "gfx/display/screen_routines.h"
#include "gfx/display/vbe_calls.h"
#include "gfx/display/vesa.h"
#include "platform/dpmi.h"

namespace {

constexpr LinearAddress BANK_WINDOW_BASE = 0xA0000;
constexpr uint32_t BANK_WINDOW_LIMIT = 0xFFFF;

// The mode for the request, queried (so the display state describes it),
// or 0 after "Mode %dx%dx%d not supported.": when the list has none, or
// when its window granularity gives no bank shift, which would leave the
// banks unreachable.
int FindUsableMode(int width, int height, int depth)
{
    int mode = VbeFIndMode(width, height, depth);
    if (mode != 0) {
        QueryModeInfo(mode);
        if (BankShift != VBE_NO_BANK_SHIFT)
            return mode;
    }
    RaiseError(ERROR_MODE, "Mode %dx%dx%d not supported.", width, height, depth);
    return 0;
}

// The screen routines of a banked mode with `setBank`, and the window.
void UseBankedRoutines(void (*setBank)(int32_t))
{
    UpdateScreen = CopyScreenBanked;
    UpdateScreenRect = CopyScreenRectBanked;
    ClearScreen = CpuHasMmx ? ClearScreen8 : ClearScreen4;
    SetBank = setBank;
    // The mode set put the card's window back at 0: whatever bank was
    // selected before, the next SetBank must reach the card.
    CurrentBank = VBE_NO_BANK;
    SetSegmentBase(static_cast<uint16_t>(VramSelector), BANK_WINDOW_BASE);
    SetSegmentLimit(static_cast<uint16_t>(VramSelector), BANK_WINDOW_LIMIT);
}

// The protected-mode bank routine when the BIOS has one.
void (*BestBankRoutine())(int32_t)
{
    return GetVbePmInterface() ? SetBankProtected : SetBankInt;
}

}  // namespace

void RunAutodetectDriver(int width, int height, int depth)
{
    if (width == 320 && height == 200 && depth == 8) {
        RunVgaDriver(width, height, depth);
    } else if (GetVbeInfo(2) >= VBE_2) {
        if (FindUsableMode(width, height, depth) == 0)
            return;
        if (ModeHasLfb())
            RunVesa20LinearDriver(width, height, depth);
        else
            RunVesa20BankedDriver(width, height, depth);
    } else if (GetVbeInfo(1) >= VBE_1) {
        RunVesa12Driver(width, height, depth);
    } else {
        RaiseError(ERROR_HARDWARE, "Can not autodetect graphics driver.");
    }
}

void RunVesa12Driver(int width, int height, int depth)
{
    if (GetVbeInfo(1) < VBE_1) {
        RaiseError(ERROR_HARDWARE, "Vesa 1.2 not detected.");
        return;
    }
    int mode = FindUsableMode(width, height, depth);
    if (mode == 0)
        return;
    SetVbeMode(mode);
    UseBankedRoutines(SetBankInt);
}

void RunVesa20BankedDriver(int width, int height, int depth)
{
    if (GetVbeInfo(2) < VBE_2) {
        RaiseError(ERROR_HARDWARE, "Vesa 2.0 (banked) not detected.");
        return;
    }
    int mode = FindUsableMode(width, height, depth);
    if (mode == 0)
        return;
    SetVbeMode(mode);
    UseBankedRoutines(BestBankRoutine());
}

void RunVesa20LinearDriver(int width, int height, int depth)
{
    if (GetVbeInfo(2) < VBE_2) {
        RaiseError(ERROR_HARDWARE, "Vesa 2.0 (linear) not detected.");
        return;
    }
    int mode = FindUsableMode(width, height, depth);
    if (mode == 0)
        return;
    if (!ModeHasLfb()) {
        RaiseError(ERROR_NO_LFB, "Linear frame buffer does not exists for this mode.");
        return;
    }
    if (MapLfb() == 0) {
        RaiseError(ERROR_HARDWARE, "Linear frame buffer could not be mapped.");
        return;
    }
    SetVbeMode(mode);
    SetBank = BestBankRoutine();
    UpdateScreen = CpuHasMmx ? CopyScreenLinear8 : CopyScreenLinear4;
    UpdateScreenRect = CopyScreenRectLinear;
    ClearScreen = CpuHasMmx ? ClearScreen8 : ClearScreen4;
}
