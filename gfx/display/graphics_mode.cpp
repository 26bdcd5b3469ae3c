#include "gfx/display/graphics_mode.h"

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
int32_t ScreenDepth = 0;
int32_t ScreenBytes = 0;
int32_t GraphicsActive = 0;
uint32_t RetraceSync = 1;

void WaitRetrace() {}

void CloseGraphicsMode() {}
