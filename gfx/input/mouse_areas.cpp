// Where the pointer is and was, and the rectangle tests on it.
#include "gfx/input/mouse.h"

#include "platform/interrupts.h"

namespace {

// x <= px < x + w and y <= py < y + h, without overflow at the ends of the
// 32-bit range.
bool Inside(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return px >= x && py >= y && int64_t{px} < int64_t{x} + w && int64_t{py} < int64_t{y} + h;
}

// Consumes the `mask` bits, if any is set, and takes (x, y) as the hit
// position, with the handler excluded so that no bit it sets meanwhile is
// lost. False when none of the bits was set.
bool ConsumeEvents(uint32_t mask, const int32_t& x, const int32_t& y)
{
    if (!(MouseEvents & mask))
        return false;
    DisableInterrupts();
    MouseEvents &= ~mask;
    MouseHitX = x;
    MouseHitY = y;
    EnableInterrupts();
    return true;
}

}  // namespace

void GetMousePosition(int32_t* x, int32_t* y)
{
    *x = MouseX;
    *y = MouseY;
}

void GetMousePressPosition(int32_t* x, int32_t* y)
{
    *x = MousePressX;
    *y = MousePressY;
}

void GetMouseReleasePosition(int32_t* x, int32_t* y)
{
    *x = MouseReleaseX;
    *y = MouseReleaseY;
}

int MousePressedIn(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t mask)
{
    if (!ConsumeEvents(mask, MousePressX, MousePressY))
        return 0;
    return Inside(MouseHitX, MouseHitY, x, y, w, h);
}

int MouseReleasedIn(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t mask)
{
    if (!ConsumeEvents(mask, MouseReleaseX, MouseReleaseY))
        return 0;
    return Inside(MouseHitX, MouseHitY, x, y, w, h);
}

int MouseButtonIn(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t buttons)
{
    if (!(MouseButtons & buttons))
        return 0;
    return Inside(MouseX, MouseY, x, y, w, h);
}

int MouseIn(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return Inside(MouseX, MouseY, x, y, w, h);
}

int MouseHitIn(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return Inside(MouseHitX, MouseHitY, x, y, w, h);
}

int32_t TakeMouseWheel()
{
    DisableInterrupts();
    const int32_t notches = MouseWheel;
    MouseWheel = 0;
    EnableInterrupts();
    return notches;
}
