// UpdateDesktop: one step of the desktop, in its fixed order. A rectangle is
// hit when the position of the press or release just consumed lies inside
// it (MouseHitIn); a window's rectangle on the screen is its position plus
// the desktop's corner.
#include "editor/dialogs/desktop.h"

#include "editor/gui_colors.h"
#include "editor/view/pointer.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"

namespace {

// The title bar starts 2 pixels in and is 15 high; the close box is a
// 10-pixel square 14 pixels from the right edge and 4 from the top; the
// resize corner is the bottom-right 2 x 2 pixels.
constexpr int32_t TITLE_INSET = 2;
constexpr int32_t TITLE_HEIGHT = 15;
constexpr int32_t CLOSE_BOX_RIGHT = 14;
constexpr int32_t CLOSE_BOX_TOP = 4;
constexpr int32_t CLOSE_BOX_SIZE = 10;
constexpr int32_t RESIZE_CORNER = 2;
// A window is not resized below this many pixels a side (plus one).
constexpr int32_t SMALLEST_RESIZE = 20;

// The window's top-left corner on the screen.
struct ScreenCorner {
    int32_t x, y;
};

ScreenCorner CornerOf(const Desktop* desktop, const Window* window)
{
    return {desktop->x + window->x, desktop->y + window->y};
}

bool WindowHit(const Desktop* desktop, const Window* window)
{
    const ScreenCorner at = CornerOf(desktop, window);
    return MouseHitIn(at.x, at.y, window->width, window->height);
}

bool CloseBoxHit(const Desktop* desktop, const Window* window)
{
    const ScreenCorner at = CornerOf(desktop, window);
    return MouseHitIn(at.x + window->width - CLOSE_BOX_RIGHT, at.y + CLOSE_BOX_TOP, CLOSE_BOX_SIZE,
                      CLOSE_BOX_SIZE);
}

bool TitleBarHit(const Desktop* desktop, const Window* window)
{
    const ScreenCorner at = CornerOf(desktop, window);
    return MouseHitIn(at.x + TITLE_INSET, at.y + TITLE_INSET, window->width - 2 * TITLE_INSET,
                      TITLE_HEIGHT);
}

// As designed the rectangle is the window's own size from 2 pixels short of
// its far corner, so in effect only the corner's 2 x 2 pixels count.
bool ResizeCornerHit(const Desktop* desktop, const Window* window)
{
    const ScreenCorner at = CornerOf(desktop, window);
    return MouseHitIn(at.x + window->width - RESIZE_CORNER, at.y + window->height - RESIZE_CORNER,
                      window->width, window->height);
}

// The first window of the stack, from the head, under the consumed position.
Window* WindowUnderHit(const Desktop* desktop)
{
    for (Window* window = desktop->head; window; window = window->next)
        if (WindowHit(desktop, window))
            return window;
    return nullptr;
}

// A screen point in the coordinates of the desktop's windows.
WindowValue DesktopPoint(const Desktop* desktop, int32_t x, int32_t y)
{
    return PackPoint(x - desktop->x, y - desktop->y);
}

void Unfocus(Window* window)
{
    if (window && (window->flags & WF_FOCUS)) {
        window->flags &= ~WF_FOCUS;
        SendMessage(window, MSG_UNFOCUS, 0);
    }
}

// Step 3: one key a step, to the head while it has the focus; lost
// otherwise. The Shift keys themselves are no characters.
void TakeKey(Desktop* desktop)
{
    if (KeysWaiting() == 0)
        return;
    const int code = ReadKeyCode();
    if (code == KEY_LEFT_SHIFT || code == KEY_RIGHT_SHIFT)
        return;
    const bool shifted = KeyState[KEY_LEFT_SHIFT] || KeyState[KEY_RIGHT_SHIFT];
    const auto character = static_cast<int8_t>(shifted ? KeyToAsciiShifted[code] : KeyToAscii[code]);
    Window* head = desktop->head;
    if (head && (head->flags & WF_FOCUS))
        SendMessage(head, MSG_KEY,
                    static_cast<WindowValue>(static_cast<uint32_t>(code) << 16 | static_cast<uint16_t>(character)));
}

// Step 4.2: the pressed window comes to the top, taking the place of the
// head, whose focus it takes.
void Raise(Desktop* desktop, Window* window)
{
    if (window == desktop->head)
        return;
    Unfocus(desktop->head);
    Window** link = &desktop->head;
    while (*link != window)
        link = &(*link)->next;
    *link = window->next;
    window->next = desktop->head;
    desktop->head = window;
}

// Step 4.4: the close box, the title bar, the resize corner, or else the
// body, which captures the press.
void GrabPart(Desktop* desktop, Window* window, int32_t px, int32_t py)
{
    const ScreenCorner at = CornerOf(desktop, window);
    if ((window->flags & WF_EXTRA) && CloseBoxHit(desktop, window)) {
        window->flags |= WF_CLOSING;
    } else if ((window->flags & WF_TITLE) && TitleBarHit(desktop, window)) {
        DesktopState.moveOffset = PackPoint(px - at.x, py - at.y);
    } else if ((window->flags & WF_RESIZE) && ResizeCornerHit(desktop, window)) {
        DesktopState.resizeAnchor = PackPoint(px - at.x, py - at.y);
    } else {
        DesktopState.captured = true;
        DesktopState.capturedWindow = window;
        DesktopState.lastX = px;
        DesktopState.lastY = py;
        SendMessage(window, MSG_MOUSE_DOWN, DesktopPoint(desktop, px, py));
    }
}

// Step 4: a left press inside the desktop.
void TakeLeftPress(Desktop* desktop)
{
    if (!MousePressedIn(desktop->x, desktop->y, desktop->width, desktop->height, MOUSE_EVENT_LEFT_DOWN))
        return;
    Window* window = WindowUnderHit(desktop);
    if (!window) {
        Unfocus(desktop->head);
        return;
    }
    int32_t px = 0, py = 0;
    GetMousePressPosition(&px, &py);
    Raise(desktop, window);
    if (!(window->flags & WF_FOCUS)) {
        window->flags |= WF_FOCUS;
        SendMessage(window, MSG_FOCUS, 0);
    }
    GrabPart(desktop, window, px, py);
}

// Step 5: a left release inside the desktop ends moving, resizing, the
// close box's hold and the capture; the window under it hears of it.
void TakeLeftRelease(Desktop* desktop)
{
    if (!MouseReleasedIn(desktop->x, desktop->y, desktop->width, desktop->height, MOUSE_EVENT_LEFT_UP))
        return;
    DesktopState.moveOffset = 0;
    DesktopState.resizeAnchor = 0;
    DesktopState.closeRequest = 0;
    if (Window* head = desktop->head) {
        if ((head->flags & WF_EXTRA) && (head->flags & WF_CLOSING) && CloseBoxHit(desktop, head))
            DesktopState.closeRequest = head->id;
        head->flags &= ~WF_CLOSING;
    }
    if (Window* window = WindowUnderHit(desktop)) {
        int32_t rx = 0, ry = 0;
        GetMouseReleasePosition(&rx, &ry);
        SendMessage(window, MSG_MOUSE_UP, DesktopPoint(desktop, rx, ry));
    }
    if (DesktopState.captured && DesktopState.capturedWindow)
        SendMessage(DesktopState.capturedWindow, MSG_MOUSE_DONE, 0);
    DesktopState.captured = false;
}

// Step 6: the head follows the pointer, keeping the grabbed point under it.
void FollowMove(Desktop* desktop)
{
    if (DesktopState.moveOffset == 0 || !desktop->head)
        return;
    int32_t mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    SendMessage(desktop->head, MSG_MOVE,
                DesktopPoint(desktop, mx - PointX(DesktopState.moveOffset), my - PointY(DesktopState.moveOffset)));
}

// Step 7: the head's far corner follows the pointer.
void FollowResize(Desktop* desktop)
{
    Window* head = desktop->head;
    if (DesktopState.resizeAnchor == 0 || !head)
        return;
    int32_t mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    const ScreenCorner at = CornerOf(desktop, head);
    if (mx - at.x > SMALLEST_RESIZE && my - at.y > SMALLEST_RESIZE)
        SendMessage(head, MSG_RESIZE, PackSize(mx - at.x + 1, my - at.y + 1));
}

// Step 8: the window that took the press hears of the held button every
// step, and of every move of the pointer.
void FollowCapture(Desktop* desktop)
{
    if (!DesktopState.captured || !DesktopState.capturedWindow)
        return;
    int32_t mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    Window* window = DesktopState.capturedWindow;
    SendMessage(window, MSG_MOUSE_HELD, DesktopPoint(desktop, mx, my));
    if (mx != DesktopState.lastX || my != DesktopState.lastY) {
        SendMessage(window, MSG_MOUSE_DRAG, DesktopPoint(desktop, mx, my));
        DesktopState.lastX = mx;
        DesktopState.lastY = my;
    }
}

// Step 9: the window a close box or a handler asked to close.
void CloseRequested(Desktop* desktop)
{
    const int32_t id = DesktopState.closeRequest;
    if (id == 0)
        return;
    if (Window* window = FindWindow(desktop, id))
        SendMessage(window, MSG_CLOSE, 0);
    RemoveWindow(desktop, id);
    DesktopState.closeRequest = 0;
}

}  // namespace

int32_t UpdateDesktop(Desktop* desktop)
{
    if (GuiColorsValid == 0)
        SetGuiColors();
    desktop->result = 0;
    TakeKey(desktop);
    TakeLeftPress(desktop);
    TakeLeftRelease(desktop);
    FollowMove(desktop);
    FollowResize(desktop);
    FollowCapture(desktop);
    CloseRequested(desktop);
    DrawWindows(desktop->head, desktop->x, desktop->y);
    DrawPointer();
    return desktop->result;
}
