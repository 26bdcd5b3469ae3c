#include "guest/sandbox/sandbox.h"

#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "guest/sandbox/call_filter.h"

namespace {

constexpr uid_t NOBODY_USER = 65534;
constexpr gid_t NOBODY_GROUP = 65534;
constexpr uint64_t ADDRESS_SPACE = uint64_t{1} << 30;
// Room beyond what set-up mapped, where that is more than ADDRESS_SPACE
// (the emulator's translation buffer, a large ROM).
constexpr uint64_t ADDRESS_SPACE_ROOM = uint64_t{256} << 20;

// What the host has mapped, from /proc (read before the descriptors close).
uint64_t MappedBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

void CloseEveryDescriptor()
{
    if (syscall(SYS_close_range, 0u, ~0u, 0u) == 0)
        return;
    for (int descriptor = 0; descriptor < 65536; ++descriptor)
        close(descriptor);
}

bool SetLimits(uint64_t addressSpace)
{
    const rlimit none{0, 0};
    const rlimit space{addressSpace, addressSpace};
    return setrlimit(RLIMIT_CORE, &none) == 0 && setrlimit(RLIMIT_FSIZE, &none) == 0 &&
           setrlimit(RLIMIT_NPROC, &none) == 0 && setrlimit(RLIMIT_AS, &space) == 0;
}

// In a new mount namespace already: the root becomes an empty, read-only
// tmpfs, mounted over a folder every system has (a private namespace, so
// nobody else sees it).
bool EnterEmptyRoot()
{
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    for (const char* folder : {"/tmp", "/mnt", "/proc", "/dev"}) {
        if (mount("kelp-guest", folder, "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=4k") == 0)
            return chroot(folder) == 0 && chdir("/") == 0;
    }
    return false;
}

bool BecomeNobody()
{
    return setgroups(0, nullptr) == 0 && setresgid(NOBODY_GROUP, NOBODY_GROUP, NOBODY_GROUP) == 0 &&
           setresuid(NOBODY_USER, NOBODY_USER, NOBODY_USER) == 0;
}

// The namespaces and, as root, the user 65534; whether the empty root
// holds. Root takes a mount namespace alone, then gives up its user; an
// ordinary user (or a root the system refuses a mount namespace) needs a
// user namespace for it.
bool Isolate(bool* namespaces)
{
    *namespaces = false;
    if (geteuid() == 0) {
        *namespaces = unshare(CLONE_NEWNS) == 0 && EnterEmptyRoot();
        if (!BecomeNobody())
            return false;
    }
    if (!*namespaces)
        *namespaces = unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && EnterEmptyRoot();
    return true;
}

}  // namespace

bool EnterSandbox(const CallFilterPlan& plan, pid_t parent, uint32_t* sandbox)
{
    const uint64_t addressSpace = std::max(ADDRESS_SPACE, MappedBytes() + ADDRESS_SPACE_ROOM);
    CloseEveryDescriptor();
    bool namespaces = false;
    if (!SetLimits(addressSpace) || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0 || !Isolate(&namespaces))
        return false;
    // A change of user gives both back: again, and the parent must still
    // be the one that started us.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0 || prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0 ||
        getppid() != parent)
        return false;
    *sandbox = namespaces ? GUEST_SANDBOX_NAMESPACES : 0;
    return InstallCallFilter(plan);
}
