#include "platform/host/host_mouse.h"

#include <array>
#include <deque>

#include "platform/host/release_hold.h"

namespace {

struct MouseChange {
    enum Kind { MOTION, BUTTON, WHEEL } kind;
    int32_t x, y;  // the motion's place; a wheel's notches in x
    MouseDeviceButton button;
    bool down;
};

constexpr int BUTTONS = 3;

std::deque<MouseChange> Waiting;
// Buttons down as the device model has had them.
std::array<HeldDown, BUTTONS> Buttons{};

bool MustWait(const MouseChange& change)
{
    return change.kind == MouseChange::BUTTON && !change.down && ReleaseMustWait(Buttons[change.button]);
}

void Pass(const MouseChange& change)
{
    switch (change.kind) {
    case MouseChange::MOTION:
        SendMouseMotion(change.x, change.y);
        break;
    case MouseChange::WHEEL:
        SendMouseWheel(change.x);
        break;
    case MouseChange::BUTTON:
        NoteDownOrUp(Buttons[change.button], change.down);
        SendMouseButton(change.button, change.down);
        break;
    }
}

void Queue(const MouseChange& change)
{
    Waiting.push_back(change);
    PassHeldHostMouse();
}

}  // namespace

void SendHostMouseMotion(int32_t x, int32_t y)
{
    Queue({MouseChange::MOTION, x, y, MOUSE_DEVICE_LEFT, false});
}

void SendHostMouseButton(MouseDeviceButton button, bool down)
{
    if (button < 0 || button >= BUTTONS)
        return;
    Queue({MouseChange::BUTTON, 0, 0, button, down});
}

void SendHostMouseWheel(int32_t notches)
{
    if (notches != 0)
        Queue({MouseChange::WHEEL, notches, 0, MOUSE_DEVICE_LEFT, false});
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
