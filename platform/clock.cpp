/*
 * Keeps one machine time from two sources, a counter moved by hand and the host's steady clock
 * measured from an epoch; RealClock chooses which of them is read.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

bool RealClock = false;
uint64_t VirtualMicros = 0;
Steady::time_point RealEpoch = Steady::now();

uint64_t RealMicros()
{
    auto elapsed = Steady::now() - RealEpoch;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

}  // namespace

uint64_t MachineMicros()
{
    return RealClock ? RealMicros() : VirtualMicros;
}

bool MachineClockIsVirtual()
{
    return !RealClock;
}

// Switching at virtual time 5000 puts the epoch 5000 microseconds in the past, so the real clock
// reads on from 5000. Switching back stores the real reading in the counter.
void UseRealClock(bool real)
{
    // While the real clock runs, VirtualMicros is stale; setting the epoch from it again would
    // turn time back.
    if (real == RealClock)
        return;
    // Keep time monotonic across the switch.
    if (real)
        RealEpoch = Steady::now() - std::chrono::microseconds(VirtualMicros);
    else
        VirtualMicros = RealMicros();
    RealClock = real;
}

void AdvanceVirtualClock(uint64_t micros)
{
    if (!RealClock)
        VirtualMicros += micros;
}

void SleepUntilMicros(uint64_t micros)
{
    if (!RealClock) {
        // A time already past leaves the counter alone, so waiting cannot turn it back.
        if (micros > VirtualMicros)
            VirtualMicros = micros;
        return;
    }
    uint64_t now = RealMicros();
    if (micros > now)
        std::this_thread::sleep_for(std::chrono::microseconds(micros - now));
}

void ResetMachineClock()
{
    RealClock = false;
    VirtualMicros = 0;
    RealEpoch = Steady::now();
}
