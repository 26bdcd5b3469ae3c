// The desktop: the stack of top-level windows that the editor's dialogs go
// on. For now only the record and its creation and destruction; the window
// stack, its drawing and its input arrive with the dialogs.
// Implemented in editor/dialogs/desktop.cpp.
#pragma once
#include <cstdint>

struct Window;

struct Desktop {
    int32_t x, y;           // top-left corner on the screen
    int32_t width, height;  // presses count only inside
    int32_t count;          // windows on the stack
    int32_t result;         // the modal result of the current step
    Window* head;           // top window, drawn last and searched first
};

// A zeroed desktop at (x, y) of the given size; clears GuiColorsValid so the
// colours are computed again. Without memory: "Not enough memory for GUI."
// (ERROR_MEMORY) and null.
Desktop* CreateDesktop(int32_t x, int32_t y, int32_t width, int32_t height);
// Frees every window of the stack from the head down (FreeWindow), then the
// desktop; nothing when it is null.
void DestroyDesktop(Desktop* desktop);
