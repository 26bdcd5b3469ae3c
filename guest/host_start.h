// The guest host's start: its memory, the engine kelp asked for, the
// fault handlers, the check that nothing of the host lies within the
// guest's reach, the sandbox, and then kelp's calls for good.
//
// Implemented in guest/host_start.cpp.
#pragma once
#include <sys/types.h>

// Sets the host up as the control page's setup asks (the page mapped by
// MapGuestControl) and serves kelp's calls; a set-up that fails ends the
// host, telling kelp why.
[[noreturn]] void RunGuestHost(pid_t parent);
