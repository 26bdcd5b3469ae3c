// The system call filter of a guest host (seccomp-BPF). It ends the host
// on any call whose architecture is not x86-64 (int 0x80, sysenter and a
// `syscall` from compatibility mode all arrive so) or that is of the x32
// numbering, and lets through only: exit_group, rt_sigreturn,
// clock_gettime, getcpu; futex wait and wake on the control page; mprotect
// of the zeros after the ROM to read or read-write, and of the heap from
// its start, within it, to read-write-run; arch_prctl setting the
// saved FS or GS base, for the native engine where the processor cannot;
// and the memory calls the emulator makes.
//
// Implemented in guest/sandbox/call_filter.cpp.
#pragma once
#include "guest/sandbox/sandbox.h"

// Installs the filter (no new privileges must be set); false when the
// system refuses it.
bool InstallCallFilter(const CallFilterPlan& plan);
