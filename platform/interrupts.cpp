#include "platform/interrupts.h"

#include <array>

// A program that drives the bus needs the machine powered on; naming the
// power-on keeps platform/machine.cpp in the link of every such program.
extern const bool MachinePoweredOn;
[[gnu::used]] static const bool* const PowerOnAnchor = &MachinePoweredOn;

namespace {

bool InterruptFlag = true;
std::array<InterruptHandler, 256> Vectors{};
std::array<bool, 256> Pending{};
std::array<RealModeService, 256> Services{};
bool Delivering = false;

// The lowest vector with a held request, or -1.
int LowestPending()
{
    for (int vector = 0; vector < 256; ++vector)
        if (Pending[vector])
            return vector;
    return -1;
}

// Runs held interrupts, lowest vector first as the interrupt controller
// prioritises its lines, until none is held or interrupts are disabled. A
// request raised while a handler runs (the next byte of a FIFO, a lower line)
// is held until that handler returns and then delivered in the same round, so
// no request waits for an unrelated later event. Handlers never nest.
void DeliverPending()
{
    if (Delivering)
        return;
    Delivering = true;
    while (InterruptFlag) {
        int vector = LowestPending();
        if (vector < 0)
            break;
        Pending[vector] = false;
        if (Vectors[vector])
            Vectors[vector]();
    }
    Delivering = false;
}

}  // namespace

void DisableInterrupts()
{
    InterruptFlag = false;
}

void EnableInterrupts()
{
    InterruptFlag = true;
    DeliverPending();
}

bool InterruptsEnabled()
{
    return InterruptFlag;
}

InterruptHandler GetProtectedModeVector(int vector)
{
    return Vectors[vector & 0xFF];
}

void SetProtectedModeVector(int vector, InterruptHandler handler)
{
    Vectors[vector & 0xFF] = handler;
}

void RaiseInterrupt(int vector)
{
    Pending[vector & 0xFF] = true;
    if (InterruptFlag)
        DeliverPending();
}

bool InterruptPending(int vector)
{
    return Pending[vector & 0xFF];
}

void ClaimRealModeInterrupt(int number, RealModeService service)
{
    Services[number & 0xFF] = service;
}

void RealModeInterrupt(int number, Registers& regs)
{
    if (RealModeService service = Services[number & 0xFF])
        service(regs);
}

void ResetInterrupts()
{
    InterruptFlag = true;
    Vectors.fill(nullptr);
    Pending.fill(false);
    Services.fill(nullptr);
    Delivering = false;
}
