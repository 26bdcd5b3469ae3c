// System calls for code that runs where the C library may not: the fault
// handler, entered with whatever segment state the guest left (the
// library's thread data, errno among it, is reached through FS).
#pragma once
#include <sys/syscall.h>

#include <cstdint>

#if defined(__x86_64__)
inline long RawSystemCall(long number, long a = 0, long b = 0, long c = 0)
{
    long result;
    __asm__ volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
    return result;
}
#else
#include <unistd.h>
inline long RawSystemCall(long number, long a = 0, long b = 0, long c = 0)
{
    return syscall(number, a, b, c);
}
#endif

[[noreturn]] inline void RawExit(int status)
{
    for (;;)
        RawSystemCall(SYS_exit_group, status);
}
