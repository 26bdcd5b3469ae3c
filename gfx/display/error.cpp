// The library's error state and its default hook. Start-up is bound here,
// beside the state that every part of the library references, so that it is
// linked whenever any of the library is.
#include "gfx/display/error.h"

#include <cstdarg>
#include <cstdio>

#include "gfx/display/graphics_mode.h"
#include "gfx/display/library_startup.h"
#include "gfx/display/locked_memory.h"
#include "platform/exit.h"

char ErrorText[ERROR_TEXT_SIZE] = "No errors have occured yet.";
uint32_t ErrorFlags = 0;
uint32_t ErrorMode = 0;
void (*ErrorHook)() = nullptr;

void RaiseError(uint32_t bit, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // vsnprintf cuts at the buffer's end and always terminates, so the text
    // keeps at most 79 characters and nothing past ErrorText is written.
    std::vsnprintf(ErrorText, sizeof ErrorText, format, args);
    va_end(args);
    ErrorFlags |= bit;
    if (ErrorHook)
        ErrorHook();
}

// The hook has a section to itself: the linker's bounds of that section are
// its code range for the residency lock, whatever order the compiler emits
// functions in.
extern "C" const char __start_kelp_error_hook[];
extern "C" const char __stop_kelp_error_hook[];

[[gnu::section("kelp_error_hook")]] void DefaultErrorHook()
{
    if (!(ErrorMode & ERROR_MODE_FATAL))
        return;
    CloseGraphicsMode();
    std::fprintf(stderr, "%s\n", ErrorText);
    ExitProgram(1);
}

namespace {

size_t DefaultErrorHookLength()
{
    return CodeLength(__start_kelp_error_hook, __stop_kelp_error_hook);
}

}  // namespace

void LockErrorState()
{
    LockData(&ErrorHook, sizeof ErrorHook);
    LockData(&ErrorMode, sizeof ErrorMode);
    LockData(&ErrorFlags, sizeof ErrorFlags);
    LockData(ErrorText, sizeof ErrorText);
    LockCode(__start_kelp_error_hook, DefaultErrorHookLength());
}

void UnlockErrorState()
{
    UnlockData(&ErrorHook, sizeof ErrorHook);
    UnlockData(&ErrorMode, sizeof ErrorMode);
    UnlockData(&ErrorFlags, sizeof ErrorFlags);
    UnlockData(ErrorText, sizeof ErrorText);
    UnlockCode(__start_kelp_error_hook, DefaultErrorHookLength());
}

namespace {

// Runs before main: the shutdown's exit handler goes in first, so it runs
// after every handler the application registers, then the start-up itself.
bool StartLibraryAtLoad()
{
    AddExitHandler(ShutdownLibrary);
    InitLibrary();
    return true;
}

}  // namespace

extern const bool LibraryStartedAtLoad = StartLibraryAtLoad();
