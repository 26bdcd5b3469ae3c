#include "gfx/display/graphics_mode.h"

void CloseGraphicsMode() {}
