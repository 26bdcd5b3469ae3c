// The guest host as a process: the program (kelp-guest) started on the
// extension's memory and the common memory, the waits for its start and
// its replies on the control page's futexes, and its end.
//
// A reply is awaited with a short spin (unless the host last ran on kelp's
// own processor), then on the reply's futex, up to the call's limit. A host
// that dies wakes kelp through the reply's robust futex; it is reaped as
// soon as it has ended, and a host killed but not yet ended is reaped
// later, never waited for long.
//
// Implemented in editor/extensions/guest_process.cpp.
#pragma once
#include "editor/extensions/guest_host.h"

extern const GuestTransport GUEST_PROCESS_TRANSPORT;
