// The desktop's clipboard for the SDL back end: X11's CLIPBOARD selection,
// spoken on a connection of the clipboard's own (SDL's own clipboard knows
// text alone, and its connection answers for its own window), opened the
// first time the program puts or takes something.
//
// Putting makes an unmapped window of ours the selection's owner; the other
// programs' requests are answered at each wait point, as the program's
// window is drawn: TARGETS, TIMESTAMP, "image/png" for the picture and
// UTF8_STRING, "text/plain;charset=utf-8", "text/plain" and STRING for the
// text. The clipboard holds them until another program takes the selection
// or the program ends (the window system then forgets them, as it does for
// any program without a clipboard manager).
//
// Taking asks the owner for "image/png" and waits up to 2 seconds of real
// time for its answer, answering requests meanwhile. A picture sent in
// pieces (the INCR protocol, which owners use for data of a megabyte and
// more) is not taken: it is too large for the grid. Errors the window
// system reports for this connection (a requestor's window gone) are
// noted, not fatal; others go to the handler that was there before.
//
// Implemented in platform/host/sdl/x11_clipboard.cpp.
#pragma once

#include "platform/host/host_clipboard.h"

extern const HostClipboard X11Clipboard;

// At each wait point of the SDL back end: answers what other programs asked
// of the clipboard since the last one.
void PumpX11Clipboard();
// Gives the selection up and closes the connection; the next put or take
// opens one again.
void CloseX11Clipboard();
