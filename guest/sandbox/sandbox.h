// The guest host's sandbox, entered once set-up is done, in this order:
// every file descriptor closed (the memory stays mapped); the limits (no
// core file, no file written, no process started, a bounded address
// space); no new privileges; not dumpable; a new mount namespace (and a
// user namespace when not root) whose root is an empty, read-only tmpfs;
// as root, user and group 65534; the parent-death signal again (a change
// of user clears it); then the system call filter. Where the system
// refuses namespaces the host runs under the filter alone.
//
// Implemented in guest/sandbox/sandbox.cpp; the filter in
// guest/sandbox/call_filter.cpp.
#pragma once
#include <sys/types.h>

#include <cstdint>

#include "guest/engines/guest_engine.h"

// What the system call filter lets through besides the calls the call loop
// makes: the futex calls on the control page, and what the engine needs.
struct CallFilterPlan {
    GuestEngine engine;
    uint64_t control;  // the control page
    uint64_t apron;    // the zeros after the ROM, which the fault handler opens for writes
    uint32_t apronSize;
    NativeSegmentBases bases;
};

// Enters the sandbox; false when a step that must hold failed (the host
// then ends). `sandbox` gets the GUEST_SANDBOX_* bits of what it holds.
bool EnterSandbox(const CallFilterPlan& plan, pid_t parent, uint32_t* sandbox);
