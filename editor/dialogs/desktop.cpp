// The desktop record and its stack of windows.
#include "editor/dialogs/desktop.h"

#include <cstring>

#include "editor/gui_colors.h"
#include "gfx/display/error.h"
#include "gfx/gui/file_selector.h"
#include "platform/memory.h"

constinit DesktopPointerState DesktopState = {};

namespace {

// A window leaves the stack: the pointer lets go of it, so that no later
// step sends a message to a freed window or drags the window that becomes
// the head in its place.
void LetGoOf(Window* window, bool wasHead)
{
    if (DesktopState.capturedWindow == window) {
        DesktopState.captured = false;
        DesktopState.capturedWindow = nullptr;
    }
    if (wasHead) {
        DesktopState.moveOffset = 0;
        DesktopState.resizeAnchor = 0;
    }
}

// The link that points at `window` (the head field or a window's next), or
// null when it is not on the stack.
Window** LinkTo(Desktop* desktop, const Window* window)
{
    for (Window** link = &desktop->head; *link; link = &(*link)->next)
        if (*link == window)
            return link;
    return nullptr;
}

void UnlinkAndFree(Desktop* desktop, Window** link)
{
    Window* window = *link;
    const bool wasHead = link == &desktop->head;
    *link = window->next;
    window->next = nullptr;
    --desktop->count;
    LetGoOf(window, wasHead);
    FreeWindow(window);
}

}  // namespace

Desktop* CreateDesktop(int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto* desktop = static_cast<Desktop*>(AllocateMemory(sizeof(Desktop)));
    if (!desktop) {
        RaiseError(ERROR_MEMORY, "Not enough memory for GUI.");
        return nullptr;
    }
    std::memset(desktop, 0, sizeof(Desktop));
    desktop->x = x;
    desktop->y = y;
    desktop->width = width;
    desktop->height = height;
    GuiColorsValid = 0;
    // The library's file dialog ends its modal loop through the desktop.
    DesktopValueSetter = SetDesktopValue;
    return desktop;
}

void DestroyDesktop(Desktop* desktop)
{
    if (!desktop)
        return;
    // Each window's next is read before the window is freed.
    for (Window* window = desktop->head; window;) {
        Window* next = window->next;
        LetGoOf(window, window == desktop->head);
        FreeWindow(window);
        window = next;
    }
    FreeMemory(desktop);
}

int32_t AddWindow(Desktop* desktop, Window* window)
{
    window->next = desktop->head;
    desktop->head = window;
    ++desktop->count;
    return 0;
}

int32_t RemoveWindow(Desktop* desktop, int32_t id)
{
    for (Window** link = &desktop->head; *link; link = &(*link)->next) {
        if ((*link)->id == id) {
            UnlinkAndFree(desktop, link);
            return 0;
        }
    }
    return -1;
}

Window* FindWindow(Desktop* desktop, int32_t id)
{
    for (Window* window = desktop->head; window; window = window->next)
        if (window->id == id)
            return window;
    return nullptr;
}

bool DesktopHolds(const Desktop* desktop, const Window* window)
{
    for (const Window* held = desktop->head; held; held = held->next)
        if (held == window)
            return true;
    return false;
}

int32_t CloseDesktopWindow(Desktop* desktop, Window* window)
{
    if (!LinkTo(desktop, window))
        return -1;
    SendMessage(window, MSG_CLOSE, 0);
    // The handler may have moved the stack around; look for the link again.
    if (Window** link = LinkTo(desktop, window))
        UnlinkAndFree(desktop, link);
    return 0;
}

int32_t SetDesktopValue(Desktop* desktop, int32_t selector, int32_t value)
{
    switch (selector) {
    case DESKTOP_RESULT:
        if (!desktop)
            return -1;
        desktop->result = value;
        return 0;
    case DESKTOP_CLOSE_REQUEST:
        DesktopState.closeRequest = value;
        return 0;
    default:
        return -1;
    }
}

void DrawWindows(Window* window, int32_t originX, int32_t originY)
{
    if (!window)
        return;
    DrawWindows(window->next, originX, originY);
    DrawWindow(window, originX, originY);
}
