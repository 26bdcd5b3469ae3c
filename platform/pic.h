// The interrupt controller's command port: the library ends each hardware
// interrupt by writing 20h to port 20h.
#pragma once

// End-of-interrupt commands received since power-on (for tests).
int EndOfInterruptCount();
