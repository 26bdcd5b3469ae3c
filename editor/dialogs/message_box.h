// The message box: a title, a message and "Ok", as wide as the message
// needs (8 pixels a character and 5 more), centred across the screen and
// cut at its left edge when it is wider.
//
// A message of one line is the design's box. Lines after the first (a
// failed save's reason, editor/dialogs/save_failure.h) each add a line under
// it, the box as wide as its longest line and Ok moved down by a line.
// Implemented in editor/dialogs/message_box.cpp.
#pragma once
#include <cstdint>

#include "gfx/gui/window.h"

// The most lines a box shows; what follows the last line feed past them
// stays on the last line.
constexpr int MESSAGE_LINES = 3;

// Runs the box on the picture Screen holds and returns once "Ok" was
// clicked (or the program was asked to end). Works from any point of the
// main view's frame, its start included, but not inside another dialog.
// The message's lines are separated by line feeds; a line feed that ends
// the message with nothing after it is no line of its own.
void ShowError(const char* title, const char* message);

// Ok ends the dialog with 1; every message then goes to WindowHandler.
int32_t ErrorBoxProc(Window* window, int32_t message, WindowValue value);
