/*
 * Asks a window's program to close by sending it the WM_DELETE_WINDOW message, as a window manager
 * does, over a display connection opened for this call alone.
 */
#include "support/window_close.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool AskWindowToClose(const std::string& displayName, const std::string& window)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(window.c_str(), nullptr, 10);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // Closing also flushes the queued event. Success means it was sent, not that the window
    // closed.
    XCloseDisplay(display);
    return sent != 0;
}
