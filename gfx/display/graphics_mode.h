// Mode setting and the display state.
#pragma once
#include <cstdint>

// Bit 0 set: the update routines (and the palette loads) wait for the start
// of a vertical retrace first.
extern uint32_t RetraceSync;

// Returns at the start of a vertical retrace while bit 0 of RetraceSync is
// set; at once otherwise.
void WaitRetrace();

// Returns to text mode and destroys Screen; does nothing when no graphics
// mode is set.
void CloseGraphicsMode();
