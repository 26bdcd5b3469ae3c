// Host keyboard and mouse events of the SDL window, turned into set-1 scan
// codes for the keyboard controller (by key position, 0xE0 prefix for the
// extended keys, auto-repeat as repeated make codes) and into pointer motion
// and buttons for the mouse driver model, in the picture's coordinates
// whatever the window's size.
// Implemented in platform/host/sdl/sdl_input.cpp.
#pragma once
#include <SDL.h>

// Takes one key, mouse or window event (a window's close asks the program to
// end); ignores the others.
void TranslateSdlInputEvent(const SDL_Event& event);
