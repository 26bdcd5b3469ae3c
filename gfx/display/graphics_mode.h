// Mode setting and the display state.
#pragma once
#include <cstdint>

// The current mode; all 0 while no graphics mode is set.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern int32_t ScreenDepth;
extern int32_t ScreenBytes;
extern int32_t GraphicsActive;

// Bit 0 set: the update routines (and the palette loads) wait for the start
// of a vertical retrace first.
extern uint32_t RetraceSync;

// Returns at the start of a vertical retrace while bit 0 of RetraceSync is
// set; at once otherwise.
void WaitRetrace();

// Returns to text mode and destroys Screen; does nothing when no graphics
// mode is set.
void CloseGraphicsMode();
