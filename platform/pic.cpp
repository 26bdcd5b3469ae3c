// 8259 interrupt controller, master, command port only.
//   20h write: 20h = non-specific end of interrupt
// Requests are held by the interrupt model (interrupts.cpp); this port only
// counts the acknowledgements the handlers send.
#include "platform/pic.h"

#include "platform/machine.h"
#include "platform/ports.h"

namespace {

int EndOfInterrupts = 0;

void WriteCommand(uint16_t, uint8_t value)
{
    if (value == 0x20)
        ++EndOfInterrupts;
}

}  // namespace

int EndOfInterruptCount()
{
    return EndOfInterrupts;
}

void ResetInterruptController()
{
    EndOfInterrupts = 0;
    ClaimPort(0x20, nullptr, WriteCommand);
}
