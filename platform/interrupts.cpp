#include "platform/interrupts.h"

#include <array>

namespace {

bool InterruptFlag = true;
std::array<InterruptHandler, 256> Vectors{};
std::array<bool, 256> Pending{};
std::array<RealModeService, 256> Services{};
bool Delivering = false;

// Runs every held interrupt whose handler is installed, lowest vector first,
// as the interrupt controller prioritises its lines.
void DeliverPending()
{
    if (Delivering)
        return;
    Delivering = true;
    for (int vector = 0; vector < 256 && InterruptFlag; ++vector) {
        if (!Pending[vector])
            continue;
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
