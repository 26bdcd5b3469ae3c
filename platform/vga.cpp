// VGA: DAC, input status 1, video memory.
#include "platform/machine.h"

void ResetVga() {}
