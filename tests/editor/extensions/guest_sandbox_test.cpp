// The guest host's process as the system sees it: its sandbox as root, as an
// ordinary user and where the system refuses namespaces; a host killed from
// outside, in a call or between calls; hosts that end with kelp.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/extensions/extension_build.h"
#include "editor/kelp_script.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file of /proc/PID: nothing when the process ended after the folder was
// listed (the read fails with ESRCH, which the stream library throws as an
// error; other tests' processes come and go all the time).
std::string ProcessText(const std::string& path)
{
    try {
        return ReadText(path);
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// The guest hosts whose parent is `parent`.
std::vector<pid_t> HostsOf(pid_t parent)
{
    std::vector<pid_t> hosts;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = ProcessText(entry.path() / "stat");
        const size_t open = stat.find(" ("), close = stat.rfind(") ");
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (stat.substr(open + 2, close - open - 2) == "kelp-guest" && ppid == parent && state != 'Z')
            hosts.push_back(std::stoi(stat.substr(0, open)));
    }
    return hosts;
}

// A line of /proc/PID/status, after its name and the tab.
std::string Status(pid_t process, const std::string& name)
{
    std::istringstream lines(ProcessText("/proc/" + std::to_string(process) + "/status"));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(name + ":\t"))
            return line.substr(name.size() + 2);
    return "(none)";
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

// The child's exit status of `part`, run in a child process (its standard
// error is its own to redirect); -1 when it did not exit.
template <typename Part>
int InChild(Part part)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(part());
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Whether this process may make a user namespace (what an ordinary user's
// host needs for its empty root): tried in a child.
bool UserNamespacesAllowed()
{
    return InChild([] { return unshare(CLONE_NEWUSER) == 0 ? 0 : 1; }) == 0;
}

// Whether a host of this process gets its empty root: as root, a mount
// namespace, or else (as nobody) a user namespace with it.
bool HostNamespacesAllowed()
{
    return InChild([] {
               if (geteuid() == 0 && unshare(CLONE_NEWNS) == 0)
                   return 0;
               return BecomeUnprivileged() == 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 0 : 1;
           }) == 0;
}

constexpr const char* NO_NAMESPACES =
    "kelp-guest: this system refuses new namespaces; extensions run under the system call filter alone.\n";

class GuestSandboxTest : public ExtensionTest {
protected:
    // The 4BPP extension in slot `slot` draws the ROM as the built-in 4BPP.
    bool DrawsAsBuiltIn(int slot)
    {
        FormatTable[slot].draw();
        const std::vector<uint8_t> guest = ScreenPixels();
        ClearScreenPixels();
        FormatTable[3].draw();
        return guest == ScreenPixels() && FormatTable[slot].draw != nullptr;
    }

    // For a child's part: two 4BPP extensions loaded from a folder open to
    // all, with KELP_DEBUG=1 and standard error in a file; 0 when both
    // draw as they should and the error output is `said`, otherwise the
    // number of the first thing that went wrong. Each host must be under
    // the system call filter.
    int LoadTwoAndListen(const std::string& folder, const std::string& said)
    {
        setenv("KELP_DEBUG", "1", 1);
        const std::string errors = folder + "/errors.txt";
        std::fflush(stderr);
        if (!std::freopen(errors.c_str(), "w", stderr))
            return 1;
        for (int slot : {6, 7})
            if (!Load(folder + "/snes4bpp.ext", slot, slot - 6))
                return 2;
        for (pid_t host : HostsOf(getpid()))
            if (Status(host, "Seccomp") != "2" || Status(host, "NoNewPrivs") != "1")
                return 3;
        if (HostsOf(getpid()).size() != 2 || !DrawsAsBuiltIn(6) || !DrawsAsBuiltIn(7))
            return 4;
        FreeExtensions();
        std::fflush(stderr);
        return ReadText(errors) == said ? 0 : 5;
    }

    // The 4BPP extension and the host in a folder every user may read: the
    // build folder may lie where an ordinary user cannot reach it (a home
    // folder closed to others), so the hosts are started from the copy.
    std::string OpenFolder()
    {
        const std::string open = folder / "open";
        fs::create_directory(open);
        chmod(folder.Path().c_str(), 0755);
        chmod(open.c_str(), 0777);
        Install(BuildGuest("snes4bpp"), "open/snes4bpp.ext");
        fs::copy_file(GUEST_HOST, open + "/kelp-guest");
        GuestHostProgram = open + "/kelp-guest";
        return open;
    }
};

TEST_F(GuestSandboxTest, TheHostRunsInItsSandbox)
{
    Install(BuildGuest("snes4bpp"), "snes4bpp.ext");
    ASSERT_NE(Load(folder / "snes4bpp.ext"), nullptr);
    const std::vector<pid_t> hosts = HostsOf(getpid());
    ASSERT_EQ(hosts.size(), 1u);
    const pid_t host = hosts[0];
    const std::string proc = "/proc/" + std::to_string(host);
    EXPECT_EQ(Status(host, "NoNewPrivs"), "1");
    EXPECT_EQ(Status(host, "Seccomp"), "2");
    const std::string limits = ReadText(proc + "/limits");
    for (const char* limit : {"Max core file size        0", "Max file size             0",
                              "Max processes             0"})
        EXPECT_NE(limits.find(limit), std::string::npos) << limit << " in\n" << limits;
    if (geteuid() == 0) {
        // What only the administrator may see of another user's process.
        EXPECT_EQ(Status(host, "Uid"), "65534\t65534\t65534\t65534");
        EXPECT_EQ(Status(host, "Gid"), "65534\t65534\t65534\t65534");
        EXPECT_EQ(Entries(proc + "/fd"), std::vector<std::string>{}) << "no descriptor is left open";
        if (HostNamespacesAllowed()) {
            EXPECT_EQ(Entries(proc + "/root"), std::vector<std::string>{}) << "the root is empty";
            EXPECT_NE(fs::read_symlink(proc + "/ns/mnt"), fs::read_symlink("/proc/self/ns/mnt"));
        }
    }
    EXPECT_TRUE(DrawsAsBuiltIn(6));
}

// An ordinary user's host makes a user namespace for its empty root where
// the system allows that, and runs under the filter alone (saying so under
// KELP_DEBUG=1) where it does not.
TEST_F(GuestSandboxTest, AnOrdinaryUsersHostIsSandboxedToo)
{
    const std::string open = OpenFolder();
    EXPECT_EQ(InChild([&] {
                  if (BecomeUnprivileged() != 0)
                      return 10;
                  return LoadTwoAndListen(open, UserNamespacesAllowed() ? "" : NO_NAMESPACES);
              }),
              0);
}

// Where namespaces are refused (here by a filter of the test's own, which
// the hosts inherit), the hosts run under their filter alone: the
// extensions work, and KELP_DEBUG=1 hears of it once.
TEST_F(GuestSandboxTest, WithoutNamespacesTheFilterStands)
{
    const std::string open = OpenFolder();
    EXPECT_EQ(InChild([&] {
        sock_filter refuse[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_unshare, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{sizeof refuse / sizeof refuse[0], refuse};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            return 10;
        return LoadTwoAndListen(open, NO_NAMESPACES);
    }),
              0);
}

// A host killed from outside ends only its extension, at once: in a call
// (kelp waits on it) and between calls (the next call finds it gone). The
// other extension goes on.
TEST_F(GuestSandboxTest, AHostKilledFromOutsideEndsOnlyItsExtension)
{
    Install(BuildGuest("faults"), "faults.ext");
    Install(BuildGuest("snes4bpp"), "snes4bpp.ext");
    for (bool inCall : {true, false}) {
        Bytes rom = RandomBytes(0x10000, 19);
        rom[0] = inCall ? 3 : 0;  // faults.c: an endless loop, or a square drawn
        SetRom(rom);
        ASSERT_NE(Load(folder / "faults.ext", 6, 0), nullptr);
        const std::vector<pid_t> hosts = HostsOf(getpid());
        ASSERT_EQ(hosts.size(), 1u);
        ASSERT_NE(Load(folder / "snes4bpp.ext", 7, 1), nullptr);
        std::thread killer;
        if (inCall)
            killer = std::thread([&] {
                std::this_thread::sleep_for(200ms);
                kill(hosts[0], SIGKILL);
            });
        else
            kill(hosts[0], SIGKILL);
        testing::internal::CaptureStderr();
        FormatTable[6].draw();
        testing::internal::GetCapturedStderr();
        if (killer.joinable())
            killer.join();
        EXPECT_EQ(Faults(), std::vector<std::string>{"faults.ext: stopped without returning."}) << inCall;
        EXPECT_EQ(Rom(), rom);
        EXPECT_TRUE(DrawsAsBuiltIn(7)) << inCall;
        FreeExtensions();
        FormatTable[6] = FormatTable[7] = TileFormat{};
    }
}

// kelp's hosts end with it, however it ends (here: killed).
TEST(GuestHostLifeTest, TheHostsEndWithKelp)
{
    // Orphans come to this process, which can then see them end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
    KelpFolder kelp;
    WriteBytes(kelp / "snes4bpp.ext", ReadBytes(BuildGuest("snes4bpp")));
    kelp.WriteList({"snes4bpp.ext", "snes4bpp.ext"});
    ScratchFolder roms;
    WriteBytes(roms / "rom.smc", RandomRom(0x8000, 157));
    const std::string program = kelp.Program(), rom = roms / "rom.smc";
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(rom.c_str()), nullptr};
    char video[] = "KELP_VIDEO=headless";
    char* environment[] = {video, nullptr};
    pid_t kelpProcess = 0;
    ASSERT_EQ(posix_spawn(&kelpProcess, program.c_str(), nullptr, nullptr, arguments, environment), 0);
    std::vector<pid_t> hosts;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         hosts.size() < 2 && std::chrono::steady_clock::now() < until; hosts = HostsOf(kelpProcess))
        std::this_thread::sleep_for(10ms);
    kill(kelpProcess, SIGKILL);
    waitpid(kelpProcess, nullptr, 0);
    ASSERT_EQ(hosts.size(), 2u) << "kelp started no hosts";
    for (pid_t host : hosts) {
        int status = 0;
        pid_t ended = 0;
        for (auto until = std::chrono::steady_clock::now() + 10s;
             ended == 0 && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(1ms))
            ended = waitpid(host, &status, WNOHANG);
        EXPECT_EQ(ended, host) << "a host outlived kelp";
        // Killed by kelp's death, or, when kelp died as it was starting,
        // ended at its own check that kelp is its parent (status 2).
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const bool sawKelpGone = WIFEXITED(status) && WEXITSTATUS(status) == 2;
        EXPECT_TRUE(killed || sawKelpGone) << "status " << status;
        if (ended != host)
            kill(host, SIGKILL);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
}

}  // namespace
