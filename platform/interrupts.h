// The interrupt side of the substitute PC: the processor's interrupt flag, the
// protected-mode interrupt vectors, and real-mode interrupt services (the BIOS
// and driver models answer those by number).
//
// Hardware interrupts raised by device models run their protected-mode handler
// at once while interrupts are enabled; while they are disabled they are held
// (one pending flag per vector, as the interrupt controller holds a request) and
// run when interrupts are enabled again.
#pragma once
#include "platform/registers.h"

// CLI and STI.
void DisableInterrupts();
void EnableInterrupts();
bool InterruptsEnabled();

using InterruptHandler = void (*)();

// DPMI 0204h and 0205h: the protected-mode handler of interrupt `vector`
// (null: none installed, the host's default does nothing).
InterruptHandler GetProtectedModeVector(int vector);
void SetProtectedModeVector(int vector, InterruptHandler handler);

// A device asserts its interrupt line: runs the handler now or holds it.
void RaiseInterrupt(int vector);
bool InterruptPending(int vector);

// Real-mode interrupt services (DPMI 0300h). A model claims its number; a call
// of an unclaimed interrupt leaves the registers unchanged, as an empty IRET
// vector does.
using RealModeService = void (*)(Registers& regs);
void ClaimRealModeInterrupt(int number, RealModeService service);
void RealModeInterrupt(int number, Registers& regs);

// Interrupt flag set, no vectors, no services, nothing pending.
void ResetInterrupts();
