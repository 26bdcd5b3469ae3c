// The machine clock, in microseconds since power-on. It is virtual unless a
// back end with a real window asks for the host's monotonic clock: virtual time
// moves only when the machine waits, so scripted runs and tests repeat exactly.
#pragma once
#include <cstdint>

uint64_t MachineMicros();
bool MachineClockIsVirtual();
// Switches between the host's monotonic clock and virtual time.
void UseRealClock(bool real);
// Virtual clock: moves time forward. Real clock: no effect.
void AdvanceVirtualClock(uint64_t micros);
// Waits until the clock reads `micros`: sleeps on the real clock, jumps on the
// virtual one. Never spins.
void SleepUntilMicros(uint64_t micros);
void ResetMachineClock();
