#include "editor/dialogs/desktop.h"

#include <cstring>

#include "editor/gui_colors.h"
#include "gfx/display/error.h"
#include "gfx/gui/window.h"
#include "platform/memory.h"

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
    return desktop;
}

void DestroyDesktop(Desktop* desktop)
{
    if (!desktop)
        return;
    // Each window's next is read before the window is freed.
    for (Window* window = desktop->head; window;) {
        Window* next = window->next;
        FreeWindow(window);
        window = next;
    }
    FreeMemory(desktop);
}
