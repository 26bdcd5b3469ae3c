#include "platform/idle.h"

#include "platform/clock.h"
#include "platform/host/host.h"

void PumpHost()
{
    if (const HostBackend* host = StartHost())
        host->pump();
}

void IdleWait()
{
    uint64_t next = (MachineTicks() + 1) * TICK_MICROS;
    SleepUntilMicros(next);
    PumpHost();
}

uint64_t MachineTicks()
{
    return MachineMicros() / TICK_MICROS;
}
