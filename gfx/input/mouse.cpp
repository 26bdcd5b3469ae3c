#include "gfx/input/mouse.h"

void RemoveMouse() {}
