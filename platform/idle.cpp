#include "platform/idle.h"

#include "platform/clock.h"
#include "platform/host/host.h"
#include "platform/vga.h"

void PumpHost()
{
    // The console's back end shows the text screen while the program holds
    // it; a program that left text mode without giving it back has no more
    // use for it.
    if (const HostBackend* console = ConsoleHost()) {
        if (VideoMode() == VIDEO_MODE_TEXT) {
            console->pump();
            return;
        }
        StopConsoleHost();
    }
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
