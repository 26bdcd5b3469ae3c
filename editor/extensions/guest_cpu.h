// The guest processor: 32-bit x86 code of the extensions, run in the CPU
// emulator, which is also their sandbox. One engine serves every extension.
//
// A call sets the processor to the state it had when the guest was opened
// (so nothing one call leaves in the registers, the flags or the control
// state reaches the next), puts the arguments and a return address on the
// guest stack as a cdecl caller does and runs until the callee returns to
// that address. The host services are entries in the service page: the
// guest calls them as ordinary functions, and a hook on the entry runs the
// host's routine, which reads its arguments from the guest stack and leaves
// its result in EAX before the entry's `ret` takes the guest back.
//
// A call ends as a fault when the code touches memory outside the guest map
// (or memory it may not write or run), runs an invalid instruction, raises
// any other processor exception, runs longer than GUEST_CALL_LIMIT_SECONDS,
// stops without returning (hlt), or when a service finds its arguments
// outside the guest's memory, or when the emulator itself fails on the
// code: it is then dropped, and a fresh engine over the same memory serves
// the later calls. A watchdog thread of its own ends a call that
// overruns its time; it wakes ten times a second and does nothing else.
//
// Implemented in editor/extensions/guest_cpu.cpp.
#pragma once
#include <cstdint>

constexpr int GUEST_CALL_LIMIT_SECONDS = 2;

enum GuestFault {
    GUEST_OK,
    GUEST_FAULT_MEMORY,       // an access outside its memory
    GUEST_FAULT_INSTRUCTION,  // an invalid instruction
    GUEST_FAULT_EXCEPTION,    // another processor exception (division by zero, int n, a privileged load)
    GUEST_FAULT_TIMEOUT,      // ran longer than the limit
    GUEST_FAULT_STOPPED,      // stopped without returning to its caller
    GUEST_FAULT_SERVICE,      // gave a service memory that is not its own
    GUEST_FAULT_ENGINE,       // code that the emulator fails on (it is replaced)
};

// The host routine behind the service entry of import slot `slot`; it reads
// its arguments with GuestArgument and ends with SetGuestResult or
// FailGuestCall.
using GuestService = void (*)(int slot);

// Opens the engine with an empty map holding the service page (entries for
// import slots `firstSlot` to `lastSlot`), the guest stack and the call area.
// False when the engine cannot be had; nothing is then left open.
bool OpenGuest(GuestService service, int firstSlot, int lastSlot);
// Closes the engine and frees what OpenGuest allocated. While a call is
// running (the program is ending from inside a service), the engine is left
// as it is: the call never resumes.
void CloseGuest();
bool GuestIsOpen();
// True between the start and the end of a call.
bool GuestCallRunning();

// The guest address of import slot `slot`'s service entry.
uint32_t GuestServiceEntry(int slot);

// Calls the guest function at `address` with `count` 32-bit arguments and
// gives its EAX in `result`. GUEST_OK, or how the call ended.
GuestFault CallGuest(uint32_t address, const uint32_t* arguments, int count, uint32_t* result);

// For services, while one runs: the guest address of its argument `index`
// (0 is the first, just above the return address).
uint32_t GuestArgumentAddress(int index);
// Reads argument `index`; false (and the call fails) when the guest stack
// does not hold it.
bool GuestArgument(int index, uint32_t* value);
void SetGuestResult(uint32_t value);
// Ends the running call as a fault of the given kind; the service returns
// at once and nothing more of the guest runs.
void FailGuestCall(GuestFault fault);
