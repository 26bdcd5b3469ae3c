// The mouse pointer, drawn by the program itself as the last thing of every
// picture: the main view's frame and each step of the desktop.
// Implemented in editor/view/pointer.cpp.
#pragma once

// MouseCursor at (MouseX, MouseY), colour 0 transparent: an 8-bit pointer on
// a deeper screen goes through its palette, any other is copied as it is.
// Nothing while the mouse is not installed.
void DrawPointer();
