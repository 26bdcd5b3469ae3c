// The rule that holds back the release of a key or a mouse button tapped
// faster than a frame.
//
// The main view polls the held keys and buttons once a frame, so a key or
// button pressed and let go between two polls would never be seen held: a
// tap shorter than a frame (14 ms), which a quick typist, a touchpad's tap
// or a test tool makes, would be lost. So its release waits until the
// program has looked at its input once since it went down (InputPolls in
// platform/idle.h). A key or button held longer passes at once. A release
// never waits more than RELEASE_WAIT_TICKS frames of machine time, so a
// program that polls where the wait points cannot see it (a loop on the
// retrace alone) still sees it go up.
#pragma once
#include <cstdint>

#include "platform/idle.h"

constexpr uint64_t RELEASE_WAIT_TICKS = 3;

// Whether a key or button is down as the device model has it, and the count
// of looks and the tick at the time it went down.
struct HeldDown {
    bool down = false;
    uint64_t polls = 0;
    uint64_t tick = 0;
};

// The device model has it go down or up. A repeat of one already down keeps
// the time of its first press.
inline void NoteDownOrUp(HeldDown& held, bool down)
{
    if (down && !held.down)
        held = {true, InputPolls(), MachineTicks()};
    held.down = down;
}

// Whether its release must wait: it went down after the program last looked
// at its input, not long ago.
inline bool ReleaseMustWait(const HeldDown& held)
{
    return held.down && held.polls == InputPolls() && MachineTicks() < held.tick + RELEASE_WAIT_TICKS;
}
