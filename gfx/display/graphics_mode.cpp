// Mode setting: the display state, the screen-routine slots, SetGraphicsMode
// and CloseGraphicsMode, the BIOS mode call and the retrace wait.
#include "gfx/display/graphics_mode.h"

#include "gfx/display/display_drivers.h"
#include "gfx/display/error.h"
#include "gfx/display/image.h"
#include "gfx/display/locked_memory.h"
#include "gfx/display/screen_routines.h"
#include "gfx/display/vesa.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "platform/registers.h"
#include "platform/vga.h"

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
int32_t ScreenDepth = 0;
int32_t ScreenBytes = 0;
int32_t GraphicsActive = 0;
uint32_t RetraceSync = 1;

void (*UpdateScreen)() = NoScreenRoutine;
void (*UpdateScreenRect)(int32_t, int32_t, int32_t, int32_t) = NoScreenRectRoutine;
void (*ClearScreen)() = NoScreenRoutine;
void (*SetBank)(int32_t) = NoBankRoutine;

namespace {

constexpr int TEXT_MODE = 0x03;
constexpr int VIDEO_BIOS = 0x10;
constexpr uintptr_t SCREEN_ALIGNMENT = 8;

// What the screen routines run or touch stays resident while a mode is set:
// the Screen pointer, the bank slot, the protected-mode window pointer, the
// three screen slots, the code of both bank routines and of the routine
// group.
template <typename Call>
void ForEachDisplayRange(Call data, Call code)
{
    data(&Screen, sizeof Screen);
    data(&SetBank, sizeof SetBank);
    data(&VbePmWindow, sizeof VbePmWindow);
    data(&UpdateScreen, sizeof UpdateScreen);
    data(&UpdateScreenRect, sizeof UpdateScreenRect);
    data(&ClearScreen, sizeof ClearScreen);
    code(BankRoutinesCode(), BankRoutinesCodeLength());
    code(ScreenRoutinesCode(), ScreenRoutinesCodeLength());
}

// The display state as a driver may change it.
struct DisplayState {
    int32_t width, height, depth, bytes;
};

DisplayState SavedDisplayState()
{
    return {ScreenWidth, ScreenHeight, ScreenDepth, ScreenBytes};
}

void RestoreDisplayState(const DisplayState& state)
{
    ScreenWidth = state.width;
    ScreenHeight = state.height;
    ScreenDepth = state.depth;
    ScreenBytes = state.bytes;
}

void LockDisplay()
{
    ForEachDisplayRange(LockData, LockCode);
}

void UnlockDisplay()
{
    ForEachDisplayRange(UnlockData, UnlockCode);
}

void RunDriver(int driver, int width, int height, int depth)
{
    switch (driver) {
    case DRIVER_AUTODETECT:
        RunAutodetectDriver(width, height, depth);
        break;
    case DRIVER_NONE:
        break;
    case DRIVER_VGA:
        RunVgaDriver(width, height, depth);
        break;
    case DRIVER_VESA12:
        RunVesa12Driver(width, height, depth);
        break;
    case DRIVER_VESA20_BANKED:
        RunVesa20BankedDriver(width, height, depth);
        break;
    case DRIVER_VESA20_LINEAR:
        RunVesa20LinearDriver(width, height, depth);
        break;
    default:
        RaiseError(ERROR_ARGUMENT, "Invalid driver in SetGraphicsMode()");
        break;
    }
}

// Moves Screen's pixels up to the next 8-byte boundary; the pixel block's
// spare bytes make room.
void AlignScreenPixels()
{
    Screen->pixelsBase = Screen->pixels;
    auto address = reinterpret_cast<uintptr_t>(Screen->pixels);
    Screen->pixels += (SCREEN_ALIGNMENT - address % SCREEN_ALIGNMENT) % SCREEN_ALIGNMENT;
}

// Puts the pixels back where they were allocated before the image's locks
// are released, so the unlock names the range the lock named.
void DestroyScreen()
{
    Screen->pixels = Screen->pixelsBase;
    UnlockImage(Screen);
    DestroyImage(Screen);
    Screen = nullptr;
}

}  // namespace

void SetGraphicsMode(int driver, int width, int height, int depth)
{
    if (GraphicsActive)
        return;
    LockDisplay();
    Screen = CreateImage(width, height, depth);
    if (!Screen) {
        RaiseError(ERROR_MEMORY, "Not enough memory for double buffer.");
        return;
    }
    LockImage(Screen);
    AlignScreenPixels();
    ErrorFlags = 0;
    // A refusing driver may have queried modes on the way, which describe
    // them in the display state: it goes back to what it was.
    DisplayState before = SavedDisplayState();
    RunDriver(driver, width, height, depth);
    if (ErrorFlags != 0) {
        RestoreDisplayState(before);
        DestroyScreen();
        return;
    }
    GraphicsActive = 1;
}

void CloseGraphicsMode()
{
    if (!GraphicsActive)
        return;
    UnlockDisplay();
    SetBiosMode(TEXT_MODE);
    DestroyScreen();
    ScreenWidth = 0;
    ScreenHeight = 0;
    ScreenDepth = 0;
    ScreenBytes = 0;
    GraphicsActive = 0;
}

void SetBiosMode(int mode)
{
    Registers regs{};
    regs.ah = 0x00;
    regs.al = static_cast<uint8_t>(mode);
    RealModeInterrupt(VIDEO_BIOS, regs);
}

void WaitRetrace()
{
    if (!(RetraceSync & 1))
        return;
    while (InPortByte(INPUT_STATUS_1_PORT) & INPUT_STATUS_RETRACE) {
    }
    while (!(InPortByte(INPUT_STATUS_1_PORT) & INPUT_STATUS_RETRACE)) {
    }
}
