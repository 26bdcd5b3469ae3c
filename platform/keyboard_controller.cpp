// Keyboard controller, port 60h.
#include "platform/machine.h"

void ResetKeyboardController() {}
