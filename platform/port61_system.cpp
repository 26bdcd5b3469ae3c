#include "platform/port61_system.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/ports.h"

namespace {

uint8_t Latched = 0;
int AcknowledgePulses = 0;

uint8_t ReadSystemControl(uint16_t)
{
    // On the virtual clock a read takes one refresh period, so a loop that
    // counts flips makes progress without wall time.
    AdvanceVirtualClock(REFRESH_TOGGLE_MICROS);
    bool toggle = (MachineMicros() / REFRESH_TOGGLE_MICROS) & 1;
    return static_cast<uint8_t>((Latched & ~0x10) | (toggle ? 0x10 : 0));
}

void WriteSystemControl(uint16_t, uint8_t value)
{
    if ((Latched & 0x80) && !(value & 0x80))
        ++AcknowledgePulses;
    Latched = value;
}

}  // namespace

int KeyboardAcknowledgeCount()
{
    return AcknowledgePulses;
}

void ResetSystemControlPort()
{
    Latched = 0;
    AcknowledgePulses = 0;
    ClaimPort(0x61, ReadSystemControl, WriteSystemControl);
}
