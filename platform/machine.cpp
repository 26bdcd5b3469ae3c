#include "platform/machine.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dpmi.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/interrupts.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace {

using DeviceReset = void (*)();

// Bus and host first, then the devices that claim ports and services on it.
constexpr DeviceReset DeviceResets[] = {
    ResetSystemControlPort, ResetInterruptController, ResetVgaDac, ResetVga,
    ResetVideoBios,         ResetKeyboardController,  ResetMouseDriver,       ResetKeyboardBios,
};

void PowerOn()
{
    for (DeviceReset reset : DeviceResets)
        reset();
}

}  // namespace

// The machine is powered on before the program's first instruction.
extern const bool MachinePoweredOn = (PowerOn(), true);

void ResetMachine()
{
    StopConsoleHost();
    StopHost();
    ClearHostCloseRequest();
    ResetPortBus();
    ResetInterrupts();
    ResetDpmiHost();
    ResetMachineClock();
    ResetWaitPoints();
    ResetAllocator();
    ResetConsole();
    PowerOn();
}
