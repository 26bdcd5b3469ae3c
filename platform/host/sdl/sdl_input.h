// Host keyboard and mouse events of the SDL window, turned into set-1 scan
// codes for the keyboard controller and motion and button events for the
// mouse driver model.
#pragma once
#include <SDL.h>

// Takes one key, text or mouse event; ignores the others.
void TranslateSdlInputEvent(const SDL_Event& event);
