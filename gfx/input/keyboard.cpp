#include "gfx/input/keyboard.h"

void RemoveKeyboard() {}
