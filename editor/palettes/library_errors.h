// Library file operations whose failures the editor shows in a message box
// instead of ending the program on them.
#pragma once
#include "gfx/display/error.h"

// Runs `operation` with ErrorFlags cleared and ERROR_MODE_FATAL off, then
// puts the fatal bit back as it was (on, all through the editor), whatever
// happened. True when the operation raised no library error; otherwise
// ErrorText says what failed.
template <typename Operation>
bool RunShowingLibraryErrors(Operation operation)
{
    const uint32_t fatal = ErrorMode & ERROR_MODE_FATAL;
    ErrorFlags = 0;
    ErrorMode &= ~ERROR_MODE_FATAL;
    operation();
    ErrorMode |= fatal;
    return ErrorFlags == 0;
}
