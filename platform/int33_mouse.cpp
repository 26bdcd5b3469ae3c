// Mouse driver, interrupt 33h.
#include "platform/machine.h"

void ResetMouseDriver() {}
