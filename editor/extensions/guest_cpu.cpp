#include "editor/extensions/guest_cpu.h"

#include <pthread.h>
#include <unicorn/unicorn.h>

#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include "editor/extensions/guest_map.h"
#include "platform/address_space.h"

namespace {

using Clock = std::chrono::steady_clock;

// The service page: entry k at offset 16 k holds one `ret`; the hook runs
// the host routine just before it. Calls return to the stub, where the
// engine stops before running it (a `hlt`, should anything jump there).
constexpr uint32_t SERVICE_ENTRY_SPACING = 16;
constexpr uint32_t GUEST_RETURN = GUEST_SERVICE_PAGE + 0x800;
constexpr uint8_t X86_RET = 0xC3;
constexpr uint8_t X86_HLT = 0xF4;
constexpr uint32_t CALL_AREA_SIZE = GUEST_PAGE_SIZE;
// The engine takes a 1 GiB block for the code it translates when it first
// maps memory, and ends the program if it cannot have it; a little more
// for the rest of it.
constexpr size_t ENGINE_ADDRESS_SPACE = (size_t{1} << 30) + (size_t{64} << 20);

// Ends a call that overruns its time: it looks ten times a second, and
// keeps stopping an overdue call until the call has ended.
struct Watchdog {
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    bool running = false;
    bool fired = false;
    Clock::time_point deadline;
    std::thread thread;
};

struct Guest {
    bool open = false;
    // Null after an engine failed and no new one could be had: every call
    // then faults at once.
    uc_engine* engine = nullptr;
    uc_context* baseline = nullptr;
    GuestService service = nullptr;
    int firstSlot = 0;  // the service entries the hook covers
    int lastSlot = 0;
    uint8_t* servicePage = nullptr;
    uint8_t* stack = nullptr;
    uint8_t* callArea = nullptr;
    uint32_t controlRegisters[3] = {};  // CR0, CR3 and CR4 as opened
    bool running = false;
    GuestFault serviceFault = GUEST_OK;
    // On the heap: at an exit that skips CloseGuest, nothing of it is
    // destroyed under its running thread.
    Watchdog* watchdog = nullptr;
};

Guest TheGuest;
// An engine left open by the end of the program from inside a call; kept
// here so that it is still referenced at the exit.
uc_engine* Abandoned = nullptr;

// The engine ends the program (abort) when its translator meets some
// malformed instructions (a far call or jump through a register, for one),
// so a damaged extension could end kelp. While the engine runs guest code,
// that abort lands back in CallGuest, which closes the engine (it closes
// cleanly from there: nothing of it runs again) and opens a new one.
sigjmp_buf EngineFailure;
// Set on the thread that runs the engine alone, and only while guest code
// runs: an abort anywhere else ends the program as before.
thread_local volatile sig_atomic_t CatchEngineAbort = 0;
struct sigaction AbortActionBefore {};
bool AbortHandlerInstalled = false;

constexpr int CONTROL_REGISTERS[3] = {UC_X86_REG_CR0, UC_X86_REG_CR3, UC_X86_REG_CR4};

void WatchCalls(Watchdog* dog, uc_engine* engine)
{
    std::unique_lock<std::mutex> lock(dog->mutex);
    while (!dog->quit) {
        dog->wake.wait_for(lock, std::chrono::milliseconds(100));
        if (dog->running && Clock::now() >= dog->deadline) {
            dog->fired = true;
            uc_emu_stop(engine);
        }
    }
}

void StopWatchdog()
{
    Watchdog* dog = TheGuest.watchdog;
    if (!dog)
        return;
    {
        std::lock_guard<std::mutex> lock(dog->mutex);
        dog->quit = true;
    }
    dog->wake.notify_one();
    dog->thread.join();
    delete dog;
    TheGuest.watchdog = nullptr;
}

void StartWatchdog()
{
    TheGuest.watchdog = new Watchdog;
    TheGuest.watchdog->thread = std::thread(WatchCalls, TheGuest.watchdog, TheGuest.engine);
}

void OnAbort(int signal)
{
    if (CatchEngineAbort) {
        CatchEngineAbort = 0;
        siglongjmp(EngineFailure, 1);
    }
    // Not the engine's: the program ends as it would have without us, once
    // this returns and the signal, now pending, is delivered.
    sigaction(SIGABRT, &AbortActionBefore, nullptr);
    raise(signal);
}

void InstallAbortHandler()
{
    struct sigaction action {};
    action.sa_handler = OnAbort;
    sigemptyset(&action.sa_mask);
    AbortHandlerInstalled = sigaction(SIGABRT, &action, &AbortActionBefore) == 0;
}

void RemoveAbortHandler()
{
    if (AbortHandlerInstalled)
        sigaction(SIGABRT, &AbortActionBefore, nullptr);
    AbortHandlerInstalled = false;
}

// Runs the engine from `address` until the call returns; false when the
// engine aborted on the way. The signal mask is not saved with the jump
// (that would cost a system call on every call): after an abort, SIGABRT,
// blocked while its handler ran, is unblocked here.
bool RunEngine(uint32_t address, uc_err* error)
{
    if (sigsetjmp(EngineFailure, 0)) {
        sigset_t abort;
        sigemptyset(&abort);
        sigaddset(&abort, SIGABRT);
        pthread_sigmask(SIG_UNBLOCK, &abort, nullptr);
        return false;
    }
    CatchEngineAbort = AbortHandlerInstalled;
    *error = uc_emu_start(TheGuest.engine, address, GUEST_RETURN, 0, 0);
    CatchEngineAbort = 0;
    return true;
}

void RunService(uc_engine*, uint64_t address, uint32_t, void*)
{
    const uint32_t offset = static_cast<uint32_t>(address) - GUEST_SERVICE_PAGE;
    if (offset % SERVICE_ENTRY_SPACING != 0 || TheGuest.serviceFault != GUEST_OK)
        return;
    // An abort in the host's own routine is not the engine's to recover.
    const sig_atomic_t catching = CatchEngineAbort;
    CatchEngineAbort = 0;
    TheGuest.service(static_cast<int>(offset / SERVICE_ENTRY_SPACING));
    CatchEngineAbort = catching;
}

GuestFault FaultOfError(uc_err error)
{
    switch (error) {
    case UC_ERR_READ_UNMAPPED:
    case UC_ERR_WRITE_UNMAPPED:
    case UC_ERR_FETCH_UNMAPPED:
    case UC_ERR_READ_PROT:
    case UC_ERR_WRITE_PROT:
    case UC_ERR_FETCH_PROT:
    case UC_ERR_READ_UNALIGNED:
    case UC_ERR_WRITE_UNALIGNED:
    case UC_ERR_FETCH_UNALIGNED:
        return GUEST_FAULT_MEMORY;
    case UC_ERR_INSN_INVALID:
        return GUEST_FAULT_INSTRUCTION;
    case UC_ERR_EXCEPTION:
        return GUEST_FAULT_EXCEPTION;
    default:
        return GUEST_FAULT_STOPPED;
    }
}

// Maps a block of owned memory; false (and the block freed) on failure.
bool MapOwned(uint32_t base, uint32_t size, uint32_t access, uint8_t** host)
{
    *host = AllocateGuestMemory(size);
    if (*host && MapGuestBlock(base, *host, size, access, true))
        return true;
    FreeGuestMemory(*host);
    *host = nullptr;
    return false;
}

bool AddServiceHook()
{
    // The hook covers the entries alone, so no other code pays for it.
    uc_hook hook = 0;
    return uc_hook_add(TheGuest.engine, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(RunService), nullptr,
                       GuestServiceEntry(TheGuest.firstSlot), GuestServiceEntry(TheGuest.lastSlot)) == UC_ERR_OK;
}

bool MapServicePage()
{
    if (!MapOwned(GUEST_SERVICE_PAGE, GUEST_PAGE_SIZE, GUEST_READ | GUEST_EXECUTE, &TheGuest.servicePage))
        return false;
    std::memset(TheGuest.servicePage, X86_HLT, GUEST_PAGE_SIZE);
    for (int slot = TheGuest.firstSlot; slot <= TheGuest.lastSlot; ++slot)
        TheGuest.servicePage[SERVICE_ENTRY_SPACING * static_cast<uint32_t>(slot)] = X86_RET;
    return AddServiceHook();
}

// Without room for the engine, none opens: the program goes on without
// extensions rather than being ended by the engine.
uc_engine* OpenEngine()
{
    uc_engine* engine = nullptr;
    if (!AddressSpaceAvailable(ENGINE_ADDRESS_SPACE) || uc_open(UC_ARCH_X86, UC_MODE_32, &engine) != UC_ERR_OK)
        return nullptr;
    return engine;
}

// The processor as every call finds it: 32-bit protected mode as the engine
// starts it, the stack pointer at the top of the guest stack.
bool SaveBaseline()
{
    uint32_t top = GUEST_STACK_TOP;
    if (uc_reg_write(TheGuest.engine, UC_X86_REG_ESP, &top) != UC_ERR_OK)
        return false;
    for (int i = 0; i < 3; ++i)
        uc_reg_read(TheGuest.engine, CONTROL_REGISTERS[i], &TheGuest.controlRegisters[i]);
    return uc_context_alloc(TheGuest.engine, &TheGuest.baseline) == UC_ERR_OK &&
           uc_context_save(TheGuest.engine, TheGuest.baseline) == UC_ERR_OK;
}

// A call that moved the processor into paging or another mode has left
// translations behind that the restored state would not make: writing the
// control registers back through the engine drops them.
void ForgetChangedTranslations()
{
    for (int i = 0; i < 3; ++i) {
        uint32_t value = 0;
        uc_reg_read(TheGuest.engine, CONTROL_REGISTERS[i], &value);
        if (value != TheGuest.controlRegisters[i]) {
            for (int j = 0; j < 3; ++j)
                uc_reg_write(TheGuest.engine, CONTROL_REGISTERS[j], &TheGuest.controlRegisters[j]);
            return;
        }
    }
}

void CloseEngine()
{
    if (TheGuest.baseline)
        uc_context_free(TheGuest.baseline);
    if (TheGuest.engine)
        uc_close(TheGuest.engine);
    TheGuest.baseline = nullptr;
    TheGuest.engine = nullptr;
}

// Frees what the guest holds. `closeEngine` false leaves the engine alone:
// the program is ending from inside a call, with the engine below us on the
// stack, and the call never resumes.
void FreeOpenGuest(bool closeEngine)
{
    GuestMapClear();
    if (closeEngine) {
        CloseEngine();
    } else {
        Abandoned = TheGuest.engine;
        if (TheGuest.baseline)
            uc_context_free(TheGuest.baseline);
    }
    FreeGuestMemory(TheGuest.servicePage);
    FreeGuestMemory(TheGuest.stack);
    FreeGuestMemory(TheGuest.callArea);
    RemoveAbortHandler();
    TheGuest = Guest{};
}

// After the engine aborted: a fresh one shows the same memory, so the other
// extensions go on. When no new engine can be had, the guest stays open
// without one.
void ReplaceFailedEngine()
{
    StopWatchdog();
    GuestMapMoveTo(nullptr);  // the map forgets the failed engine
    CloseEngine();
    TheGuest.engine = OpenEngine();
    if (!TheGuest.engine)
        return;
    if (!GuestMapMoveTo(TheGuest.engine) || !AddServiceHook() || !SaveBaseline()) {
        GuestMapMoveTo(nullptr);
        CloseEngine();
        return;
    }
    StartWatchdog();
}

}  // namespace

uint32_t GuestServiceEntry(int slot)
{
    return GUEST_SERVICE_PAGE + SERVICE_ENTRY_SPACING * static_cast<uint32_t>(slot);
}

bool OpenGuest(GuestService service, int firstSlot, int lastSlot)
{
    if (TheGuest.open)
        return true;
    TheGuest.engine = OpenEngine();
    if (!TheGuest.engine)
        return false;
    TheGuest.service = service;
    TheGuest.firstSlot = firstSlot;
    TheGuest.lastSlot = lastSlot;
    GuestMapOpen(TheGuest.engine);
    const bool opened = MapServicePage() &&
                        MapOwned(GUEST_STACK_BASE, GUEST_STACK_SIZE, GUEST_READ | GUEST_WRITE, &TheGuest.stack) &&
                        MapOwned(GUEST_CALL_AREA, CALL_AREA_SIZE, GUEST_READ | GUEST_WRITE, &TheGuest.callArea) &&
                        SaveBaseline();
    if (!opened) {
        FreeOpenGuest(true);
        return false;
    }
    TheGuest.open = true;
    InstallAbortHandler();
    StartWatchdog();
    return true;
}

void CloseGuest()
{
    StopWatchdog();
    FreeOpenGuest(!TheGuest.running);
}

bool GuestIsOpen()
{
    return TheGuest.open;
}

bool GuestCallRunning()
{
    return TheGuest.running;
}

GuestFault CallGuest(uint32_t address, const uint32_t* arguments, int count, uint32_t* result)
{
    *result = 0;
    if (!TheGuest.open || TheGuest.running || count < 0 || count > 16)
        return GUEST_FAULT_STOPPED;
    if (!TheGuest.engine)
        return GUEST_FAULT_ENGINE;
    uc_context_restore(TheGuest.engine, TheGuest.baseline);
    // The arguments start on a 16-byte boundary, as a caller of the i386
    // System V convention leaves them; the return address sits below them.
    const uint32_t first = (GUEST_STACK_TOP - 64 - 4 * static_cast<uint32_t>(count)) & ~15u;
    uint8_t* stack = TheGuest.stack + (first - GUEST_STACK_BASE);
    for (int i = 0; i < count; ++i)
        std::memcpy(stack + 4 * i, &arguments[i], 4);
    const uint32_t returnAddress = GUEST_RETURN;
    std::memcpy(stack - 4, &returnAddress, 4);
    uint32_t esp = first - 4;
    uc_reg_write(TheGuest.engine, UC_X86_REG_ESP, &esp);

    Watchdog* dog = TheGuest.watchdog;
    {
        std::lock_guard<std::mutex> lock(dog->mutex);
        dog->running = true;
        dog->fired = false;
        dog->deadline = Clock::now() + std::chrono::seconds(GUEST_CALL_LIMIT_SECONDS);
    }
    TheGuest.running = true;
    TheGuest.serviceFault = GUEST_OK;
    uc_err error = UC_ERR_OK;
    const bool engineRan = RunEngine(address, &error);
    TheGuest.running = false;
    bool timedOut;
    {
        std::lock_guard<std::mutex> lock(dog->mutex);
        dog->running = false;
        timedOut = dog->fired;
    }
    if (!engineRan) {
        ReplaceFailedEngine();
        return GUEST_FAULT_ENGINE;
    }
    ForgetChangedTranslations();

    if (TheGuest.serviceFault != GUEST_OK)
        return TheGuest.serviceFault;
    if (timedOut)
        return GUEST_FAULT_TIMEOUT;
    if (error != UC_ERR_OK)
        return FaultOfError(error);
    uint32_t eip = 0;
    uc_reg_read(TheGuest.engine, UC_X86_REG_EIP, &eip);
    if (eip != GUEST_RETURN)
        return GUEST_FAULT_STOPPED;
    uc_reg_read(TheGuest.engine, UC_X86_REG_EAX, result);
    return GUEST_OK;
}

uint32_t GuestArgumentAddress(int index)
{
    uint32_t esp = 0;
    uc_reg_read(TheGuest.engine, UC_X86_REG_ESP, &esp);
    return esp + 4 + 4 * static_cast<uint32_t>(index);
}

bool GuestArgument(int index, uint32_t* value)
{
    if (ReadGuestWord(GuestArgumentAddress(index), value))
        return true;
    FailGuestCall(GUEST_FAULT_SERVICE);
    return false;
}

void SetGuestResult(uint32_t value)
{
    uc_reg_write(TheGuest.engine, UC_X86_REG_EAX, &value);
}

void FailGuestCall(GuestFault fault)
{
    if (TheGuest.serviceFault == GUEST_OK)
        TheGuest.serviceFault = fault;
    uc_emu_stop(TheGuest.engine);
}
