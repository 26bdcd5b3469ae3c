// The question box: a question in the title bar, "Yes" and "No". It has no
// close box and no key answers it. It is 120 x 50 at (75, 75), or wider for
// a question that would not fit its title bar (moved left to stay on the
// screen, the buttons in the middle).
// Implemented in editor/dialogs/question_box.cpp.
#pragma once
#include <cstdint>

#include "gfx/gui/window.h"

// Runs the box on the frozen picture; true only when the answer was Yes.
// The program asked to end (the window closed) counts as No.
bool AskYesNo(const char* question);

// Yes ends the dialog with 1, No with 2; every message then goes to
// WindowHandler.
int32_t YesNoDialogProc(Window* window, int32_t message, WindowValue value);
