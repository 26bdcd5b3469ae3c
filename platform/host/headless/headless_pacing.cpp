#include "platform/host/headless/headless_pacing.h"

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/idle.h"

namespace {

using Steady = std::chrono::steady_clock;

bool Paced = true;
// The machine's time and the host's at the same moment.
uint64_t MachineStart = 0;
Steady::time_point HostStart = Steady::now();

void StartFrom(uint64_t machine, Steady::time_point host)
{
    MachineStart = machine;
    HostStart = host;
}

}  // namespace

void StartPacing()
{
    StartFrom(MachineMicros(), Steady::now());
}

void PaceToRealTime()
{
    if (!Paced)
        return;
    uint64_t machine = MachineMicros();
    Steady::time_point now = Steady::now();
    // A reset of the machine turned its clock back.
    if (machine < MachineStart)
        StartFrom(machine, now);
    Steady::time_point due = HostStart + std::chrono::microseconds(machine - MachineStart);
    if (due + std::chrono::microseconds(TICK_MICROS) < now)
        StartFrom(machine, now);
    else if (due > now)
        std::this_thread::sleep_until(due);
}

void PaceHeadlessClock(bool paced)
{
    Paced = paced;
}
