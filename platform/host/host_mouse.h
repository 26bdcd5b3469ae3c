// The host's pointer and buttons on their way to the mouse's device model
// (platform/int33_mouse.h).
//
// A button's release waits until the program has seen the button held, by
// the rule of platform/host/release_hold.h, as a key's does: the editor
// paints only while it sees a button held, so a click whose press and
// release fall within one frame (a touchpad's tap, a test tool's click)
// would paint nothing. What the pointer and the buttons do after such a
// release waits behind it, so the order stays; a press is still seen where
// it was made.
//
// Implemented in platform/host/host_mouse.cpp.
#pragma once
#include <cstdint>

#include "platform/int33_mouse.h"

// The host pointer moved to (x, y) in driver units, a button went down or
// up, or the wheel turned.
void SendHostMouseMotion(int32_t x, int32_t y);
void SendHostMouseButton(MouseDeviceButton button, bool down);
// The wheel turned `notches` notches, toward the user when positive.
void SendHostMouseWheel(int32_t notches);

// At every wait point, before the back end takes new input: passes what may
// now go.
void PassHeldHostMouse();
// The back end closed: what it held is dropped, and every button counts as
// up.
void ForgetHeldHostMouse();
