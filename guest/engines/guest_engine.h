// The engines that run an extension's 32-bit code inside its host, as
// tables of routines: native (the processor itself, in compatibility mode;
// x86-64 Linux only) and emulated (the CPU emulator, anywhere).
//
// Both run a call on the mapped guest memory, from a processor state that
// nothing of the last call reaches, and end a call that faults through
// EndGuestCall (guest/engines/guest_faults.h): the host exits and kelp
// reads the fault's kind. Neither keeps time: kelp's deadline ends a call
// that runs too long, by ending the host.
//
// Implemented in guest/engines/native_engine.cpp (with native_thunks.S) and
// guest/engines/emulated_engine.cpp.
#pragma once
#include <cstdint>

#include "extformat/guest_control.h"

struct GuestEngineRoutines {
    // Sets the engine up on the mapped memory, before the sandbox closes:
    // GUEST_STATE_READY, or why it cannot run.
    GuestHostState (*open)();
    // Calls the guest function at `function` with `count` (at most
    // GUEST_CALL_ARGUMENTS) 32-bit arguments; its EAX.
    uint32_t (*call)(uint32_t function, const uint32_t* arguments, uint32_t count);
};

// The engine this host has for `engine`; null when it lacks it.
const GuestEngineRoutines* GuestEngineFor(GuestEngine engine);

// What the native engine needs of the system call filter: the bases it
// sets through the kernel after each call where the processor cannot set
// them itself (no FSGSBASE), and whether it does.
struct NativeSegmentBases {
    bool throughKernel;
    uint64_t fs;
    uint64_t gs;
};
NativeSegmentBases NativeBases();
