// The library's start-up and shutdown. Start-up runs by itself before main
// (bound beside the error state, error.cpp); shutdown is an exit handler
// registered before main, so it runs on every normal exit after the
// application's own handlers, the exit of the fatal error hook included.
#pragma once
#include <cstdint>

// Set by the start-up before main (error.cpp). Every file that includes this
// header keeps a reference to it, so a program that links any such file of
// the static library links the start-up too.
extern const bool LibraryStartedAtLoad;
[[gnu::used]] static const bool* const LIBRARY_STARTUP_LINK = &LibraryStartedAtLoad;

// 1 between start-up and shutdown.
extern int32_t LibraryInitialised;
// The descriptor through which the display drivers reach video memory; each
// driver sets its base and limit when it sets a mode.
extern uint32_t VramSelector;

// Detects the processor, makes the error state resident, installs
// DefaultErrorHook and allocates VramSelector. Does nothing when the library
// is started already. When no descriptor is left it prints
// "Plixo error: Vram selector could not be allocated." and exits with status 1.
void InitLibrary();
// Releases the residency, takes down the mouse, keyboard and graphics mode,
// frees VramSelector. Does nothing when the library is not started.
void ShutdownLibrary();

// For tests, after ResetMachine has dropped the host's descriptors and locks:
// forgets the start-up and the VBE state (without releasing what the reset
// already dropped) and runs InitLibrary again, so the library is as just
// started on the fresh machine.
void RestartLibrary();
