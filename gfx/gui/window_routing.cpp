// DefaultHandler: how a window passes keys and the mouse on to its children,
// and which child holds the focus. Among the children of one window, the
// child clicked last is the head of the list and holds WF_FOCUS; keys and
// drags go to it.
#include "gfx/gui/window.h"

namespace {

// The point moved from the window's parent's coordinates into the window's
// own (16-bit arithmetic on each half), as its children expect it.
WindowValue ConvertPoint(const Window* window, WindowValue point)
{
    return PackPoint(PointX(point) - window->x, PointY(point) - window->y);
}

bool ChildContains(const Window* child, int32_t x, int32_t y)
{
    return child->x <= x && x < child->x + child->width && child->y <= y &&
           y < child->y + child->height;
}

// The first child, from the head, under (x, y) in the window's coordinates.
Window* ChildAt(const Window* window, int32_t x, int32_t y)
{
    for (Window* child = window->child; child; child = child->next)
        if (ChildContains(child, x, y))
            return child;
    return nullptr;
}

// The head child loses the focus if it has it.
void UnfocusHead(Window* window)
{
    Window* head = window->child;
    if (head && (head->flags & WF_FOCUS)) {
        head->flags &= ~WF_FOCUS;
        SendMessage(head, MSG_UNFOCUS, 0);
    }
}

// Moves `child` to the head of the window's children.
void RaiseChild(Window* window, Window* child)
{
    Window** link = &window->child;
    while (*link != child)
        link = &(*link)->next;
    *link = child->next;
    child->next = window->child;
    window->child = child;
}

// A press: the child under it takes the head and the focus, then gets the
// press; a press on no child takes the focus away from the head.
void RoutePress(Window* window, WindowValue point)
{
    int32_t x = PointX(point) - window->x;
    int32_t y = PointY(point) - window->y;
    Window* hit = ChildAt(window, x, y);
    if (!hit) {
        UnfocusHead(window);
        return;
    }
    if (hit != window->child) {
        UnfocusHead(window);
        RaiseChild(window, hit);
    }
    if (!(hit->flags & WF_FOCUS)) {
        hit->flags |= WF_FOCUS;
        SendMessage(hit, MSG_FOCUS, 0);
    }
    SendMessage(hit, MSG_MOUSE_DOWN, PackPoint(x, y));
}

// A release goes to the child under it; nothing is reordered.
void RouteRelease(Window* window, WindowValue point)
{
    int32_t x = PointX(point) - window->x;
    int32_t y = PointY(point) - window->y;
    if (Window* hit = ChildAt(window, x, y))
        SendMessage(hit, MSG_MOUSE_UP, PackPoint(x, y));
}

// The head child, when it holds the focus.
Window* FocusedChild(const Window* window)
{
    Window* head = window->child;
    return head && (head->flags & WF_FOCUS) ? head : nullptr;
}

}  // namespace

int32_t DefaultHandler(Window* window, int32_t message, WindowValue value)
{
    switch (message) {
    case MSG_MOUSE_DOWN:
        RoutePress(window, value);
        break;
    case MSG_MOUSE_UP:
        RouteRelease(window, value);
        break;
    case MSG_KEY:
        if (Window* focused = FocusedChild(window))
            SendMessage(focused, MSG_KEY, value);
        break;
    case MSG_MOUSE_DRAG:
    case MSG_MOUSE_HELD:
        if (Window* focused = FocusedChild(window))
            SendMessage(focused, message, ConvertPoint(window, value));
        break;
    case MSG_MOUSE_DONE:
        if (window->child)
            SendMessage(window->child, MSG_MOUSE_DONE, 0);
        break;
    case MSG_UNFOCUS:
        UnfocusHead(window);
        break;
    default:
        break;
    }
    return 0;
}
