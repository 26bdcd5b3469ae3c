// The processor description made at start-up. CpuHasMmx picks the 8-byte
// screen copy and clear loops; nothing in the library reads the other two.
// The start-up fills them before main, so this header links it in.
#pragma once
#include <cstdint>

#include "gfx/display/library_startup.h"

extern int32_t CpuFamily;
extern uint8_t CpuHasFpu;
extern uint8_t CpuHasMmx;

// Fills CpuFamily, CpuHasFpu and CpuHasMmx. On an x86 host from CPUID leaf 1;
// on any other host the family stays 0 and both flags 0.
void DetectCpu();
