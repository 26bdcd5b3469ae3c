// Building, drawing, freeing and finding window trees.
#include <cstring>

#include "gfx/display/error.h"
#include "gfx/gui/window.h"
#include "platform/memory.h"

// Builds trees of window records, walks them to draw or free them, and looks up direct children.
// NewWindowFromTable makes each window through NewWindow and uses FreeWindow to undo a half-built
// tree. Whatever depends on the kind of window is left to its handler, reached through
// SendMessage. New children go in at the head, so a freshly built tree is drawn and freed in
// reverse table order.
Window* NewWindow(Window* parent, const char* title, int32_t x, int32_t y, int32_t width,
                  int32_t height, uint32_t flags, int32_t id, WindowProc handler)
{
    auto* window = static_cast<Window*>(AllocateMemory(sizeof(Window)));
    if (!window) {
        RaiseError(ERROR_MEMORY, "Not enough memory for new window.");
        return nullptr;
    }
    std::memset(window, 0, sizeof(Window));
    window->title = title;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    window->flags = flags | WF_ALLOCATED;
    window->id = id;
    window->handler = handler;
    window->parent = parent;
    // The handler sees its parent already, but the parent does not see it
    // until it has agreed to exist.
    if (SendMessage(window, MSG_CREATE, 0) != 0) {
        FreeMemory(window);
        return nullptr;
    }
    if (parent) {
        window->next = parent->child;
        parent->child = window;
    }
    return window;
}

Window* NewWindowFromTable(const WindowDescriptor* descriptors)
{
    const WindowDescriptor& top = descriptors[0];
    if (!top.handler)
        return nullptr;
    Window* window = NewWindow(nullptr, top.title, top.x, top.y, top.width, top.height,
                               top.flags, top.id, top.handler);
    if (!window)
        return nullptr;
    for (const WindowDescriptor* entry = descriptors + 1; entry->handler; ++entry) {
        if (!NewWindow(window, entry->title, entry->x, entry->y, entry->width, entry->height,
                       entry->flags, entry->id, entry->handler)) {
            // The children made so far are already linked under the window, so this one call frees
            // them too; the one that failed was never linked.
            FreeWindow(window);
            return nullptr;
        }
    }
    return window;
}

void FreeWindow(Window* window)
{
    Window* child = window->child;
    while (child) {
        // The link is read first because the child's record may be gone after the call.
        Window* next = child->next;
        FreeWindow(child);
        child = next;
    }
    SendMessage(window, MSG_DESTROY, 0);
    if (window->flags & WF_ALLOCATED)
        FreeMemory(window);
}

void DrawWindow(Window* window, int32_t originX, int32_t originY)
{
    SendMessage(window, MSG_DRAW, PackPoint(originX, originY));
    // With originX 100 and this window at x 10, its children get 110 and add their own x to that.
    for (Window* child = window->child; child; child = child->next)
        DrawWindow(child, originX + window->x, originY + window->y);
}

Window* FindChild(Window* window, int32_t id)
{
    // If siblings share an id, the one nearest the head wins, and a click can change which that
    // is.
    for (Window* child = window->child; child; child = child->next)
        if (child->id == id)
            return child;
    return nullptr;
}
