// What a window's close box does, for the real-window tests: the window
// manager's request to delete the window (WM_DELETE_WINDOW in WM_PROTOCOLS),
// sent to the program that owns it. Xlib stays in support/window_close.cpp,
// away from the tests' own headers, whose names its macros would take.
#pragma once
#include <string>

// Sends the request to `window` (its number, as xdotool prints it) on the X
// display `display`. False when it could not be sent.
bool AskWindowToClose(const std::string& display, const std::string& window);
