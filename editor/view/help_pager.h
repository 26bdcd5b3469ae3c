// The help pager: the current format's help pages one at a time, Left and
// Right to turn them (the mouse wheel a page a notch, toward the user
// onward), Esc back to the main view. It reads key codes from the queue and
// draws no pointer and no menu; the main view reappears with the
// next frame.
// Implemented in editor/view/help_pager.cpp.
#pragma once

// Runs the pager over FormatTable[CurrentFormat].helpPages, followed by
// this system's own pages (editor/view/help_pages.h), until Esc (or the
// host's request to end, which reads as Esc). A format without pages
// returns once Esc is up; an empty list returns at once.
void ShowHelp();
