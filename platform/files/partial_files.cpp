#include "platform/files/partial_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/files/file_paths.h"

namespace {

// A new file's name keeps this much of the old one's, so that a name near
// the host's limit still leaves room for the marks around it.
constexpr std::size_t KEPT_NAME_BYTES = 200;
constexpr char PARTIAL_ENDING[] = ".partial";

bool NamedOnly = false;

// ".NAME.", the start of every partial file's name beside `target`.
std::string PartialPrefix(const std::string& target)
{
    return "." + NameOf(target).substr(0, KEPT_NAME_BYTES) + ".";
}

// The full path of this process's partial files beside `target`, up to
// their serial number.
std::string PartialStem(const std::string& target)
{
    return DirectoryOf(target) + "/" + PartialPrefix(target) + std::to_string(getpid()) + "-";
}

std::string NextPartialName(const std::string& target)
{
    static unsigned serial = 0;
    return PartialStem(target) + std::to_string(++serial) + PARTIAL_ENDING;
}

// The names the terminating signals remove: written before they are marked
// used, and read by the handler alone while marked.
constexpr int GUARD_SLOTS = 4;
struct GuardedName {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = "";
};
GuardedName Guarded[GUARD_SLOTS];
int GuardsInUse = 0;

constexpr int GUARDED_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int SIGNAL_COUNT = sizeof GUARDED_SIGNALS / sizeof GUARDED_SIGNALS[0];
struct sigaction Previous[SIGNAL_COUNT];

// A terminating signal while a named partial file exists. Where the signal
// would end the program outright, the files go first and the default
// action follows (on return, the signal being blocked until then); where
// the program handles it, its handler runs and the replacement goes on.
void RemoveGuardedAndGoOn(int signal, siginfo_t* info, void* context)
{
    int which = 0;
    while (which < SIGNAL_COUNT && GUARDED_SIGNALS[which] != signal)
        ++which;
    if (which == SIGNAL_COUNT)
        return;
    const struct sigaction& previous = Previous[which];
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN)
        return;
    if (previous.sa_handler != SIG_DFL) {
        previous.sa_handler(signal);
        return;
    }
    for (GuardedName& name : Guarded)
        if (name.used)
            unlink(name.path);
    sigaction(signal, &previous, nullptr);
    raise(signal);
}

void InstallGuard()
{
    struct sigaction action {};
    action.sa_sigaction = RemoveGuardedAndGoOn;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : GUARDED_SIGNALS)
        sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        sigaction(GUARDED_SIGNALS[i], &action, &Previous[i]);
}

void RemoveGuard()
{
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        sigaction(GUARDED_SIGNALS[i], &Previous[i], nullptr);
}

// Puts the partial file's name among those the signals remove.
void Guard(PartialFile* partial)
{
    if (partial->name.size() >= PATH_MAX)
        return;
    for (int slot = 0; slot < GUARD_SLOTS; ++slot) {
        if (Guarded[slot].used)
            continue;
        std::memcpy(Guarded[slot].path, partial->name.c_str(), partial->name.size() + 1);
        if (GuardsInUse++ == 0)
            InstallGuard();
        Guarded[slot].used = 1;
        partial->guard = slot;
        return;
    }
}

void Unguard(PartialFile* partial)
{
    if (partial->guard < 0)
        return;
    Guarded[partial->guard].used = 0;
    partial->guard = -1;
    if (--GuardsInUse == 0)
        RemoveGuard();
}

// An unnamed file can be linked into its folder through its descriptor's
// entry in /proc (the name-less way needs a privilege users lack).
bool CanLinkUnnamedFiles()
{
    return !NamedOnly && access("/proc/self/fd", X_OK) == 0;
}

// Why O_TMPFILE was refused, where the file system (or an older kernel)
// does not have it; any other failure is the folder's and a named file
// would fail alike.
bool LacksUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// Gives the partial file the first unused name beside `target` that
// `make(name)` takes (true; false with errno EEXIST tries the next), and
// puts the name among those the signals remove. 0 or the failure.
template <typename Make>
int TakeUnusedName(const std::string& target, PartialFile* partial, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = NextPartialName(target);
        if (make(name)) {
            partial->name = std::move(name);
            Guard(partial);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int CreateNamed(const std::string& target, PartialFile* partial)
{
    return TakeUnusedName(target, partial, [&](const std::string& name) {
        partial->descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return partial->descriptor >= 0;
    });
}

// Reads a run of decimal digits from `text` at `*at`; false when there is none.
bool ReadNumber(const std::string& text, std::size_t* at, long long* value)
{
    const std::size_t start = *at;
    *value = 0;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9' && *at - start < 18)
        *value = *value * 10 + (text[(*at)++] - '0');
    return *at > start;
}

// The process id in a partial file's name (after `prefix`: PID-N.partial),
// or 0 when the name is not one of ours.
pid_t PartialFileProcess(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t at = prefix.size();
    long long pid = 0, serial = 0;
    if (!ReadNumber(name, &at, &pid) || at >= name.size() || name[at++] != '-' || !ReadNumber(name, &at, &serial))
        return 0;
    if (name.compare(at, std::string::npos, PARTIAL_ENDING) != 0 || pid <= 0 || pid > INT_MAX)
        return 0;
    return static_cast<pid_t>(pid);
}

bool ProcessGone(pid_t pid)
{
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

int CreatePartialFile(const std::string& target, PartialFile* partial)
{
    *partial = PartialFile{};
    if (CanLinkUnnamedFiles()) {
        const int fd = open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            partial->descriptor = fd;
            partial->unnamed = true;
            return 0;
        }
        if (!LacksUnnamedFiles(errno))
            return errno;
    }
    return CreateNamed(target, partial);
}

int NamePartialFile(const std::string& target, PartialFile* partial)
{
    if (!partial->unnamed)
        return 0;
    const std::string self = "/proc/self/fd/" + std::to_string(partial->descriptor);
    const int error = TakeUnusedName(target, partial, [&](const std::string& name) {
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
    partial->unnamed = error != 0;
    return error;
}

void ForgetPartialFile(PartialFile* partial)
{
    Unguard(partial);
    partial->name.clear();
}

void RemovePartialFile(PartialFile* partial)
{
    if (!partial->name.empty())
        unlink(partial->name.c_str());
    ForgetPartialFile(partial);
}

void RemoveStalePartialFiles(const std::string& target)
{
    const std::string folder = DirectoryOf(target);
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    const std::string prefix = PartialPrefix(target);
    while (const dirent* entry = readdir(directory)) {
        const pid_t pid = PartialFileProcess(entry->d_name, prefix);
        if (pid == 0 || !ProcessGone(pid))
            continue;
        struct stat status;
        if (fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid())
            unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
}

void UseNamedPartialFiles(bool named)
{
    NamedOnly = named;
}
