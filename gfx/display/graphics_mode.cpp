#include "gfx/display/graphics_mode.h"

uint32_t RetraceSync = 1;

void WaitRetrace() {}

void CloseGraphicsMode() {}
