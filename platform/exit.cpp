/*
 * Passes exit handling to the C runtime.
 */
#include "platform/exit.h"

#include <cstdio>
#include <cstdlib>

int AddExitHandler(void (*handler)())
{
    return std::atexit(handler) == 0 ? 0 : -1;
}

void ExitProgram(int status)
{
    // Pending output goes out before handlers run.
    std::fflush(stdout);
    std::exit(status);
}
