// Built without the stack protector (its guard lives in the thread data,
// reached through FS, which the guest may have changed): see CMakeLists.txt.
#include "guest/engines/guest_faults.h"

#include <linux/futex.h>
#include <signal.h>
#include <ucontext.h>

#include <initializer_list>

#include "guest/guest_memory.h"
#include "guest/raw_system_call.h"

namespace {

// The exit status of a host that ended a call, for anyone watching; kelp
// reads the kind from the control page.
constexpr int FAULT_EXIT_STATUS = 64;
constexpr uint8_t X86_HLT = 0xF4;
constexpr size_t FAULT_STACK_SIZE = 64 * 1024;

GuestEngine Engine = GUEST_ENGINE_NATIVE;
volatile int Probing = 0;
alignas(16) uint8_t FaultStack[FAULT_STACK_SIZE];

// The alignment check flag a guest may have set would make any unaligned
// access of the handler a fault of its own.
inline void ClearAlignmentCheck()
{
#if defined(__x86_64__)
    __asm__ volatile("pushfq\n\tandq $~0x40000, (%%rsp)\n\tpopfq" ::: "memory", "cc");
#endif
}

void Store(uint32_t* word, uint32_t value)
{
    __atomic_store_n(word, value, __ATOMIC_SEQ_CST);
}

// The kind of a fault in guest code run natively. A general protection
// fault (a privileged instruction, int n, a segment the guest may not load)
// comes without an address; hlt is one too, and stops as the emulator's
// hlt does.
GuestFault NativeFault(int signal, const siginfo_t* info, const ucontext_t* context)
{
    switch (signal) {
    case SIGSEGV:
        if (info->si_code == SI_KERNEL) {
#if defined(__x86_64__)
            const auto* at = reinterpret_cast<const uint8_t*>(context->uc_mcontext.gregs[REG_RIP]);
            if (*at == X86_HLT)
                return GUEST_FAULT_STOPPED;
#else
            (void)context;
#endif
            return GUEST_FAULT_EXCEPTION;
        }
        return GUEST_FAULT_MEMORY;
    case SIGBUS:
        return GUEST_FAULT_MEMORY;
    case SIGILL:
        return GUEST_FAULT_INSTRUCTION;
    default:
        return GUEST_FAULT_EXCEPTION;
    }
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    ClearAlignmentCheck();
    // The zeros after the ROM take writes until the call ends.
    if (signal == SIGSEGV && info->si_code == SEGV_ACCERR &&
        TakeRomApronWrite(reinterpret_cast<uint64_t>(info->si_addr)))
        return;
    if (Probing)
        EndGuestStart(GUEST_STATE_NO_NATIVE);
    // Under the emulator the guest's faults are the emulator's to report:
    // a signal is the emulator itself failing.
    if (Engine == GUEST_ENGINE_EMULATED)
        EndGuestCall(GUEST_FAULT_ENGINE);
    EndGuestCall(NativeFault(signal, info, static_cast<const ucontext_t*>(context)));
}

}  // namespace

void EndGuestCall(GuestFault fault)
{
    Store(&TheControl()->fault, fault);
    RawExit(FAULT_EXIT_STATUS);
}

void EndGuestStart(GuestHostState state)
{
    Store(&TheControl()->state, state);
    RawSystemCall(SYS_futex, reinterpret_cast<long>(&TheControl()->state), FUTEX_WAKE, 1);
    RawExit(FAULT_EXIT_STATUS);
}

bool InstallFaultHandlers(GuestEngine engine)
{
    Engine = engine;
    stack_t stack{};
    stack.ss_sp = FaultStack;
    stack.ss_size = sizeof FaultStack;
    if (sigaltstack(&stack, nullptr) != 0)
        return false;
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT})
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    return true;
}

void SetNativeProbe(bool running)
{
    Probing = running;
}
