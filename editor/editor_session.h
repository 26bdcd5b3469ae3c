// The editor's session on the graphics screen, after the ROM is loaded:
// bringing up the keyboard, the graphics mode, the mouse, the extensions,
// the palette and the desktop in their order, the frame loop, taking the
// devices down again, and the banner. editor/main.cpp runs them in turn
// after the start-up of editor/startup.h.
// Implemented in editor/editor_session.cpp.
#pragma once

constexpr const char* KELP_VERSION = "Kelp v1.00b3";  // the design's, in the banner

// StartEditHistory and the window's title, then
// InstallKeyboard, SetGraphicsMode(2, 320, 200, 8), InstallMouse,
// LoadExtensions, GetPalette into EditorPalette, UpdateMouseCursor,
// CreateDesktop(0, 0, 320, 200) as MainDesktop, SetGuiColors. Library
// failures are fatal (the caller has set ERROR_MODE_FATAL). 0, or 1 after
// "Mouse driver not detected." on standard error with the text mode back.
int StartEditorScreen();

// Calls EditorFrame until it returns 0.
void RunEditorFrames();

// RemoveMouse, CloseGraphicsMode (text mode is back), RemoveKeyboard.
void StopEditorScreen();

// "Kelp v1.00b3 - SNES Graphics Editor", the credit line and an empty line
// on standard output.
void PrintBanner();
