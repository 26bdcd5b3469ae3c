// The modal loop every editor dialog runs in, on top of a frozen picture of
// the main view.
// Implemented in editor/dialogs/run_modal.cpp.
#pragma once
#include <cstdint>

#include "gfx/gui/window.h"

// Runs a dialog the caller has built: keeps the picture Screen holds in
// ScratchBuffer, puts the dialog on MainDesktop and repeats a step (the
// picture restored, UpdateDesktop, UpdateScreen) until a step gives a
// result, which it returns; that step has removed and freed the dialog.
//
// It ends early with 0, the dialog closed (MSG_CLOSE) and freed, when the
// user asks the program to end (the window closed): the caller then goes on
// as if the dialog had been cancelled, and the main view ends the program
// as on Esc. It ends with 0 too when the dialog leaves the desktop without
// a result, and at once (freeing the dialog) when there is no desktop. A
// dialog still on the desktop after its result is closed the same way. A
// null dialog (it could not be made) gives 0.
//
// Screen holds the frozen picture again when it returns, so a dialog that
// follows (a message after a question) opens on the same picture. Dialogs
// do not nest: one runs at a time. Called from the main view's frame, never
// from inside a dialog.
int32_t RunModal(Window* dialog);
