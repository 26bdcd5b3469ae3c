#include "guest/call_loop.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "guest/guest_memory.h"

namespace {

// How long the host looks for the next request before it sleeps: calls of
// one frame come close together, frames 14 ms apart.
constexpr uint64_t SPIN_NANOSECONDS = 30000;

long Futex(uint32_t* word, int operation, uint32_t value)
{
    return syscall(SYS_futex, word, operation, value, nullptr, nullptr, 0);
}

uint64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Until kelp's request count passes `seen`. Spinning while kelp waits on
// the same processor would only keep kelp off it.
void WaitForRequest(GuestControl* control, uint32_t seen)
{
    const int cpu = sched_getcpu();
    StoreControlWord(control->hostCpu, static_cast<uint32_t>(cpu));
    if (cpu < 0 || static_cast<uint32_t>(cpu) != LoadControlWord(control->kelpCpu)) {
        const uint64_t start = Now();
        for (int i = 1; LoadControlWord(control->request) == seen; ++i) {
            Pause();
            if (i % 64 == 0 && Now() - start > SPIN_NANOSECONDS)
                break;
        }
    }
    while (LoadControlWord(control->request) == seen) {
        StoreControlWord(control->hostWaiting, 1);
        if (LoadControlWord(control->request) == seen)
            Futex(&control->request, FUTEX_WAIT, seen);
        StoreControlWord(control->hostWaiting, 0);
    }
}

}  // namespace

bool WatchReplyOnDeath()
{
    // One entry, whose futex is the reply word.
    static robust_list entry;
    static robust_list_head head;
    entry.next = &head.list;
    head.list.next = &entry;
    head.futex_offset = reinterpret_cast<char*>(&TheControl()->reply) - reinterpret_cast<char*>(&entry);
    head.list_op_pending = nullptr;
    return syscall(SYS_set_robust_list, &head, sizeof head) == 0;
}

void ServeCalls(const GuestEngineRoutines& engine)
{
    GuestControl* control = TheControl();
    uint32_t seen = 0;
    for (;;) {
        WaitForRequest(control, seen);
        seen = LoadControlWord(control->request);
        uint32_t arguments[GUEST_CALL_ARGUMENTS];
        const uint32_t count = std::min(LoadControlWord(control->count), GUEST_CALL_ARGUMENTS);
        std::memcpy(arguments, control->arguments, sizeof arguments);
        const uint32_t result = engine.call(LoadControlWord(control->function), arguments, count);
        ResetRomApron();
        StoreControlWord(control->result, result);
        if (__atomic_exchange_n(&control->reply, 0, __ATOMIC_SEQ_CST) & FUTEX_WAITERS)
            Futex(&control->reply, FUTEX_WAKE, 1);
    }
}
