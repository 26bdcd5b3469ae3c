/*
 * Starts and stops the library around one flag, which makes a repeated start or stop do nothing.
 * Start-up ends by storing the descriptor the display drivers use; shutdown undoes the set-up and
 * closes whatever input and graphics are active.
 */
#include "gfx/display/library_startup.h"

#include <cstdio>

#include "gfx/display/cpu.h"
#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/vesa.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "platform/dpmi.h"
#include "platform/exit.h"

int32_t LibraryInitialised = 0;
uint32_t VramSelector = 0;

void InitLibrary()
{
    if (LibraryInitialised)
        return;
    DetectCpu();
    LockErrorState();
    ErrorHook = DefaultErrorHook;
    int selector = AllocateDescriptors(1);
    if (selector < 0) {
        // The one failure the library prints itself: no hook can help yet.
        std::fputs("Plixo error: Vram selector could not be allocated.\n", stderr);
        ExitProgram(1);
    }
    VramSelector = static_cast<uint32_t>(selector);
    LibraryInitialised = 1;
}

void ShutdownLibrary()
{
    if (!LibraryInitialised)
        return;
    UnlockErrorState();
    RemoveMouse();
    RemoveKeyboard();
    CloseGraphicsMode();
    // Freed after the graphics mode is closed, because the screen routines reach video memory
    // through this descriptor.
    FreeDescriptor(static_cast<uint16_t>(VramSelector));
    LibraryInitialised = 0;
}

void RestartLibrary()
{
    LibraryInitialised = 0;
    ForgetVbeState();
    InitLibrary();
}
