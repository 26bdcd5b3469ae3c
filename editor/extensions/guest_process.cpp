#include "editor/extensions/guest_process.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor_state.h"
#include "editor/extensions/extension_guest.h"
#include "editor/extensions/extension_loader.h"
#include "platform/host/host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* HOST_PROGRAM = "kelp-guest";
constexpr int HOST_COMMON_DESCRIPTOR = 3;
constexpr int HOST_OWN_DESCRIPTOR = 4;
constexpr int SPARE_DESCRIPTORS = 10;
// How long kelp looks for a reply before it sleeps on the futex: most calls
// (a page drawn, a getter) end well within it.
constexpr auto SPIN_TIME = std::chrono::microseconds(30);
// How often kelp looks at a host that has not replied yet, in case it ended.
constexpr auto LOOK_AGAIN = std::chrono::milliseconds(10);
// How long a dead or killed host's end may take to be seen.
constexpr auto DEATH_TIME = std::chrono::milliseconds(100);
constexpr auto LIMIT = std::chrono::seconds(GUEST_CALL_LIMIT_SECONDS);

// Hosts killed but not yet seen to end: reaped at the next chance.
std::vector<pid_t> Unreaped;
bool SaidNoHost = false;

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

long Futex(uint32_t* word, int operation, uint32_t value, Clock::duration wait)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    return syscall(SYS_futex, word, operation, value, &timeout, nullptr, 0);
}

void ReapWhatEnded()
{
    std::erase_if(Unreaped, [](pid_t process) { return waitpid(process, nullptr, WNOHANG) != 0; });
}

// Reaps the host once it has ended, waiting up to DEATH_TIME for a host
// the kernel is ending (which takes a moment after a kill); its exit
// status, or false when it has not ended by then (it is reaped later).
bool Reap(pid_t process, int* status)
{
    const int ending = static_cast<int>(syscall(SYS_pidfd_open, process, 0));
    if (ending >= 0) {
        pollfd ended{ending, POLLIN, 0};
        poll(&ended, 1, static_cast<int>(std::chrono::milliseconds(DEATH_TIME).count()));
        close(ending);
    }
    const auto until = Clock::now() + DEATH_TIME;
    for (;;) {
        const pid_t ended = waitpid(process, status, WNOHANG);
        if (ended == process)
            return true;
        if (ended < 0 || Clock::now() >= until) {
            // A host that only made as if it had died goes too.
            if (ended == 0) {
                kill(process, SIGKILL);
                Unreaped.push_back(process);
            }
            return false;
        }
        // A system without process descriptors: look again shortly.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void EndProcess(pid_t process)
{
    kill(process, SIGKILL);
    int status = 0;
    Reap(process, &status);
}

std::string HostProgram()
{
    return GuestHostProgram.empty() ? std::string(ProgramDir) + HOST_PROGRAM : GuestHostProgram;
}

// Starts the program with the memory on descriptors 3 and 4, standard input
// and output closed to it, an empty environment and every signal at its
// default. 0 when it could not be started (errno says why).
pid_t Spawn(const std::string& program, int own)
{
    const int common = fcntl(CommonGuestMemoryFile(), F_DUPFD_CLOEXEC, SPARE_DESCRIPTORS);
    const int mine = fcntl(own, F_DUPFD_CLOEXEC, SPARE_DESCRIPTORS);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, common, HOST_COMMON_DESCRIPTOR);
    posix_spawn_file_actions_adddup2(&actions, mine, HOST_OWN_DESCRIPTOR);
    posix_spawn_file_actions_addclosefrom_np(&actions, HOST_OWN_DESCRIPTOR + 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!HostDebugWanted())
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string parent = std::to_string(getpid());
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(parent.c_str()), nullptr};
    char* environment[] = {nullptr};
    pid_t process = 0;
    const int failed = common < 0 || mine < 0
                           ? EMFILE
                           : posix_spawn(&process, program.c_str(), &actions, &attributes, arguments, environment);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (common >= 0)
        close(common);
    if (mine >= 0)
        close(mine);
    errno = failed;
    return failed ? 0 : process;
}

// Waits for the host's state after its set-up; a host that ends first, or
// takes longer than a call may, is GUEST_STATE_FAILED (or what it said).
GuestHostState AwaitStart(GuestHost* host)
{
    const auto until = Clock::now() + LIMIT;
    for (;;) {
        const uint32_t state = LoadControlWord(host->control->state);
        if (state != GUEST_STATE_STARTING)
            return state == GUEST_STATE_READY || state == GUEST_STATE_NO_NATIVE ? static_cast<GuestHostState>(state)
                                                                                : GUEST_STATE_FAILED;
        int status = 0;
        if (waitpid(host->process, &status, WNOHANG) == host->process) {
            host->process = 0;
            return LoadControlWord(host->control->state) == GUEST_STATE_NO_NATIVE ? GUEST_STATE_NO_NATIVE
                                                                                  : GUEST_STATE_FAILED;
        }
        if (Clock::now() >= until)
            return GUEST_STATE_FAILED;
        Futex(&host->control->state, FUTEX_WAIT, GUEST_STATE_STARTING, std::chrono::milliseconds(5));
    }
}

GuestHostState StartProcess(GuestHost* host)
{
    ReapWhatEnded();
    // Only by its full path: never a program of that name in the current folder.
    const std::string program = HostProgram();
    errno = ENOENT;
    host->process = program.starts_with('/') ? Spawn(program, host->memoryFile) : 0;
    if (!host->process) {
        if (!SaidNoHost)
            std::fprintf(stderr, "%s: %s; extensions are not loaded.\n", program.c_str(), std::strerror(errno));
        SaidNoHost = true;
        return GUEST_STATE_FAILED;
    }
    const GuestHostState state = AwaitStart(host);
    if (state != GUEST_STATE_READY && host->process) {
        EndProcess(host->process);
        host->process = 0;
    }
    return state;
}

// The host's reply to the call just made, or how it failed to come.
GuestReply AwaitReply(GuestHost* host)
{
    GuestControl* control = host->control;
    const auto start = Clock::now();
    const auto until = start + LIMIT;
    const int cpu = sched_getcpu();
    if (cpu < 0 || static_cast<uint32_t>(cpu) != LoadControlWord(control->hostCpu)) {
        for (int i = 1; LoadControlWord(control->reply) != 0; ++i) {
            Pause();
            if (i % 64 == 0 && Clock::now() - start > SPIN_TIME)
                break;
        }
    }
    for (;;) {
        uint32_t seen = LoadControlWord(control->reply);
        if (seen == 0)
            return GUEST_REPLIED;
        if (seen & FUTEX_OWNER_DIED)
            return GUEST_DIED;
        // A host that died as the call began (killed from outside) owed no
        // reply yet, so no futex tells of it: its end does.
        if (waitpid(host->process, &host->exitStatus, WNOHANG) == host->process) {
            host->exited = true;
            return GUEST_DIED;
        }
        const auto now = Clock::now();
        if (now >= until)
            return GUEST_LATE;
        if (!(seen & FUTEX_WAITERS) &&
            !__atomic_compare_exchange_n(&control->reply, &seen, seen | FUTEX_WAITERS, false, __ATOMIC_SEQ_CST,
                                         __ATOMIC_SEQ_CST))
            continue;
        Futex(&control->reply, FUTEX_WAIT, seen | FUTEX_WAITERS, std::min<Clock::duration>(until - now, LOOK_AGAIN));
    }
}

// A host killed by the system call filter made a call it may not: its
// guest's own, or the emulator's as it aborted.
GuestFault DeathFault(GuestHost* host)
{
    int status = host->exitStatus;
    const bool ended = host->exited || Reap(host->process, &status);
    host->process = 0;
    if (ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
        return host->engine == GUEST_ENGINE_NATIVE ? GUEST_FAULT_EXCEPTION : GUEST_FAULT_ENGINE;
    if (ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT)
        return GUEST_FAULT_ENGINE;
    return GUEST_FAULT_STOPPED;
}

void EndHost(GuestHost* host)
{
    // A host already reaped is no process of ours any more: its number may
    // be another's.
    if (host->process && !host->exited)
        EndProcess(host->process);
    host->process = 0;
    ReapWhatEnded();
}

}  // namespace

const GuestTransport GUEST_PROCESS_TRANSPORT = {StartProcess, AwaitReply, DeathFault, EndHost};
