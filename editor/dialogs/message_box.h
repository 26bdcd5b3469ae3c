// The message box: a title, one message and "Ok", as wide as the message
// needs (8 pixels a character and 5 more), centred across the screen and
// cut at its left edge when it is wider.
// Implemented in editor/dialogs/message_box.cpp.
#pragma once
#include <cstdint>

#include "gfx/gui/window.h"

// Runs the box on the picture Screen holds and returns once "Ok" was
// clicked (or the program was asked to end). Works from any point of the
// main view's frame, its start included, but not inside another dialog.
void ShowError(const char* title, const char* message);

// Ok ends the dialog with 1; every message then goes to WindowHandler.
int32_t ErrorBoxProc(Window* window, int32_t message, WindowValue value);
