#include "platform/host/host_mouse.h"

#include <array>
#include <deque>

#include "platform/host/release_hold.h"

namespace {

struct MouseChange {
    bool motion;  // else a button
    int32_t x, y;
    MouseDeviceButton button;
    bool down;
};

constexpr int BUTTONS = 3;

std::deque<MouseChange> Waiting;
// Buttons down as the device model has had them.
std::array<HeldDown, BUTTONS> Buttons{};

bool MustWait(const MouseChange& change)
{
    return !change.motion && !change.down && ReleaseMustWait(Buttons[change.button]);
}

void Pass(const MouseChange& change)
{
    if (change.motion) {
        SendMouseMotion(change.x, change.y);
        return;
    }
    NoteDownOrUp(Buttons[change.button], change.down);
    SendMouseButton(change.button, change.down);
}

void Queue(const MouseChange& change)
{
    Waiting.push_back(change);
    PassHeldHostMouse();
}

}  // namespace

void SendHostMouseMotion(int32_t x, int32_t y)
{
    Queue({true, x, y, MOUSE_DEVICE_LEFT, false});
}

void SendHostMouseButton(MouseDeviceButton button, bool down)
{
    if (button < 0 || button >= BUTTONS)
        return;
    Queue({false, 0, 0, button, down});
}

void PassHeldHostMouse()
{
    while (!Waiting.empty() && !MustWait(Waiting.front())) {
        const MouseChange change = Waiting.front();
        Waiting.pop_front();
        Pass(change);
    }
}

void ForgetHeldHostMouse()
{
    Waiting.clear();
    Buttons.fill({});
}
