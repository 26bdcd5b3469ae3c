#include "guest/host_start.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "guest/call_loop.h"
#include "guest/engines/guest_faults.h"
#include "guest/guest_memory.h"
#include "guest/sandbox/sandbox.h"
#include "guest/services/guest_heap.h"
#include "guest/services/guest_map.h"

namespace {

// The set-up's end: kelp may call from now on.
void SayReady(uint32_t sandbox)
{
    GuestControl* control = TheControl();
    StoreControlWord(control->sandbox, sandbox);
    StoreControlWord(control->state, GUEST_STATE_READY);
    syscall(SYS_futex, &control->state, FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

}  // namespace

void RunGuestHost(pid_t parent)
{
    // kelp wrote the setup before it started us, and writes it no more.
    const GuestSetup setup = TheControl()->setup;
    const GuestEngine engine = static_cast<GuestEngine>(setup.engine);
    const GuestEngineRoutines* routines = GuestEngineFor(engine);
    if (!routines)
        EndGuestStart(engine == GUEST_ENGINE_NATIVE ? GUEST_STATE_NO_NATIVE : GUEST_STATE_FAILED);
    SetGuestMap(setup);
    if (!MapGuestMemory(setup) || !OpenGuestHeap() || !WatchReplyOnDeath() || !InstallFaultHandlers(engine))
        EndGuestStart(GUEST_STATE_FAILED);
    const GuestHostState opened = routines->open();
    if (opened != GUEST_STATE_READY)
        EndGuestStart(opened);
    if (!OnlyGuestMemoryBelow4GiB())
        EndGuestStart(GUEST_STATE_FAILED);
    const CallFilterPlan plan = {engine, GUEST_CONTROL_ADDRESS, RomApronAddress(), RomApronSize(), NativeBases()};
    uint32_t sandbox = 0;
    if (!EnterSandbox(plan, parent, &sandbox))
        EndGuestStart(GUEST_STATE_FAILED);
    SayReady(sandbox);
    ServeCalls(*routines);
}
