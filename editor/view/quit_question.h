// The question at quit: Esc in the main view or a close request (the
// window's close box, the script's `close`) with unsaved changes asks "Quit
// without saving?" before the program ends.
// Implemented in editor/view/quit_question.cpp.
#pragma once

// True when the program may end now: nothing is unsaved (it ends at once,
// as it always did), the answer was Yes, or the user asked the window to
// close again while the question was shown. False after No: the editor goes
// on with nothing changed, the close request that led here answered.
// Called by the keyboard step when it would end the program.
bool QuitConfirmed();
