// Keys from the host's keyboard on their way to the keyboard controller.
//
// A key's release waits until the program has seen the key held, by the
// rule of platform/host/release_hold.h, and everything the keyboard sends
// after that release waits behind it, so the order of the codes stays as it
// was typed. A key held longer, and its auto-repeat, pass at once.
//
// Implemented in platform/host/host_keys.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/host/release_hold.h"

// A key by key code (platform/keyboard_controller.h) went down or up.
void SendHostKey(uint8_t keyCode, bool pressed);
// A key whose codes are a sequence of their own (Print Screen, Pause): the
// `count` bytes, held or passed as the key `keyCode` going down or up
// would be; keyCode 0 for a sequence that no release follows.
void SendHostKeyBytes(uint8_t keyCode, bool pressed, const uint8_t* bytes, size_t count);

// At every wait point, before the back end takes new input: passes what may
// now go.
void PassHeldHostKeys();
// The back end closed: what it held is dropped, and every key counts as up.
void ForgetHeldHostKeys();
