// Keys from the host's keyboard on their way to the keyboard controller.
//
// The main view polls the held-key table once a frame, so a key pressed and
// let go between two polls would never be seen held: a tap shorter than a
// frame (14 ms), which a quick typist or a test tool makes, would be lost.
// So a key's release waits until the program has looked at its input once
// since the key went down (InputPolls in platform/idle.h), and everything
// the keyboard sends after that release waits behind it, so the order of
// the codes stays as it was typed. A key held longer, and its auto-repeat,
// pass at once. A release never waits more than RELEASE_WAIT_TICKS frames of
// machine time, so a program that polls where the wait points cannot see it
// (a loop on the retrace alone) still sees the key go up.
//
// Implemented in platform/host/host_keys.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint64_t RELEASE_WAIT_TICKS = 3;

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
