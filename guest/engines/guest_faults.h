// How a call ends when it does not return: the fault's kind goes into the
// control page and the host exits, which wakes kelp through the reply's
// robust futex. The processor's faults (a bad access, an invalid or
// privileged instruction, a division by zero) reach a handler on a stack
// of the host's own that does the same, written to run whatever state the
// guest left: no thread data, no stack guard, no C library call.
//
// Implemented in guest/engines/guest_faults.cpp.
#pragma once
#include "extformat/guest_control.h"

// Ends the call, and the host, as `fault`.
[[noreturn]] void EndGuestCall(GuestFault fault);
// Ends the host during set-up, telling kelp `state`.
[[noreturn]] void EndGuestStart(GuestHostState state);

// Installs the fault handlers for the engine's kind of fault. False when
// the system refuses.
bool InstallFaultHandlers(GuestEngine engine);
// While the native engine's start-up probe runs, any fault means that this
// system runs no 32-bit code: the host ends as GUEST_STATE_NO_NATIVE.
void SetNativeProbe(bool running);
