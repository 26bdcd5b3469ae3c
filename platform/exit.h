// Exit handlers of the runtime: they run, last registered first, on every
// normal exit (return from main, or exit()) including the exit of the library's
// fatal error hook.
#pragma once

// 0 on success, -1 when the runtime's table is full.
int AddExitHandler(void (*handler)());
[[noreturn]] void ExitProgram(int status);
