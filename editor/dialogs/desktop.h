// The desktop: the stack of top-level windows the editor's dialogs go on.
// Once a step it turns the keyboard queue and the mouse events into window
// messages, lets the user focus, move, resize and close windows, draws them
// and the pointer, and hands the modal result a handler set back to the
// caller.
//
// Windows on the stack are linked through their `next` fields, the head on
// top: drawn last, searched first. Their positions are relative to the
// desktop's corner (x, y), and so is every point the desktop sends them; the
// editor's only desktop lies at (0, 0), where that is the screen.
//
// Implemented in editor/dialogs/desktop.cpp (the record and its stack) and
// editor/dialogs/desktop_step.cpp (UpdateDesktop).
#pragma once
#include <cstdint>

#include "gfx/gui/window.h"

struct Desktop {
    int32_t x, y;           // top-left corner on the screen
    int32_t width, height;  // presses and releases count only inside
    int32_t count;          // windows on the stack
    int32_t result;         // the modal result of the current step
    Window* head;           // top window, drawn last and searched first
};

// What the pointer is doing across steps: one set for the program, shared by
// every desktop.
struct DesktopPointerState {
    int32_t closeRequest;      // id of a top-level window to close at the end of the step; 0 none
    WindowValue moveOffset;    // where in the head window its title bar was grabbed; 0 no move
    WindowValue resizeAnchor;  // non-zero while the head window is resized by its corner
    bool captured;             // a press went to capturedWindow and its release has not come
    Window* capturedWindow;
    int32_t lastX, lastY;      // the pointer when the capture began or last moved
};

extern DesktopPointerState DesktopState;

// The selectors of SetDesktopValue.
constexpr int32_t DESKTOP_RESULT = 0;
constexpr int32_t DESKTOP_CLOSE_REQUEST = 1;

// A zeroed desktop at (x, y) of the given size; clears GuiColorsValid so the
// next step computes the colours, and gives the library's file dialog
// SetDesktopValue (gfx/gui/file_selector.h). Without memory: "Not enough
// memory for GUI." (ERROR_MEMORY) and null.
Desktop* CreateDesktop(int32_t x, int32_t y, int32_t width, int32_t height);
// Frees every window of the stack from the head down (FreeWindow), then the
// desktop; nothing when it is null.
void DestroyDesktop(Desktop* desktop);

// Puts the window on top of the stack, without WF_FOCUS. 0.
int32_t AddWindow(Desktop* desktop, Window* window);
// Unlinks and frees the first window of the stack, from the head, with the
// id. 0, or -1 (and nothing changes) when no window has it.
int32_t RemoveWindow(Desktop* desktop, int32_t id);
// The first window of the stack, from the head, with the id; null if none.
Window* FindWindow(Desktop* desktop, int32_t id);
// True while the window is on the stack (the modal loop asks whether its
// dialog is still open).
bool DesktopHolds(const Desktop* desktop, const Window* window);
// Sends the window MSG_CLOSE, then unlinks and frees it, as a close request
// does. 0, or -1 when it is not on the stack.
int32_t CloseDesktopWindow(Desktop* desktop, Window* window);

// DESKTOP_RESULT sets the desktop's result (-1 for a null desktop);
// DESKTOP_CLOSE_REQUEST asks for the window with id `value` to be closed at
// the end of the step (the desktop argument is not used). 0, or -1 for an
// unknown selector.
int32_t SetDesktopValue(Desktop* desktop, int32_t selector, int32_t value);

// Draws `window` and every window below it on its stack, the bottom one
// first, so `window` ends on top; (originX, originY) is the desktop's corner.
void DrawWindows(Window* window, int32_t originX = 0, int32_t originY = 0);

// One step of the desktop: at most one key, the left press and release,
// moving, resizing, the capture, a requested close, the windows and the
// pointer drawn into Screen. Returns the result a handler set in this step
// through SetDesktopValue, 0 when none did.
int32_t UpdateDesktop(Desktop* desktop);
