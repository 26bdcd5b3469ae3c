// Video BIOS, interrupt 10h.
#include "platform/machine.h"

void ResetVideoBios() {}
