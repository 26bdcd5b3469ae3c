// The host's side of kelp's calls, through the control page
// (extformat/guest_control.h): wait for a request (a short spin while kelp
// runs on another processor, then the futex), run it in the engine, reply.
//
// Implemented in guest/call_loop.cpp.
#pragma once
#include "guest/engines/guest_engine.h"

// Registers the reply word as this thread's robust futex, so that the
// kernel wakes kelp when the host dies owing a reply (set-up: the call is
// not allowed later).
bool WatchReplyOnDeath();
// Serves kelp's calls for as long as the host lives.
[[noreturn]] void ServeCalls(const GuestEngineRoutines& engine);
