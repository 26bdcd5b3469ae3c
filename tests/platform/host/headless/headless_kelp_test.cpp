// The headless back end as a user meets it, through the built kelp: a
// script's first line acts on the view a user first sees, `shot` writes
// through a symbolic link, into a FIFO and into a device without replacing
// them, a bad line is echoed cut short and readable, the script's bounds
// hold, and kelp without a script waits at the host's pace instead of
// spinning.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "editor/kelp_script.h"
#include "editor/view/view_model.h"
#include "platform/host/png_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

// kelp on `rom` with the script `lines` written as they stand.
KelpRun RunRawScript(const ScratchFolder& folder, const std::string& rom, const std::string& lines)
{
    const std::string script = folder / "input.txt";
    std::ofstream(script, std::ios::binary) << lines;
    return RunKelp({rom}, 0, {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", script}});
}

TEST(HeadlessKelpTest, TheFirstLineActsOnTheViewAsAUserFirstSeesIt)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 7);

    ScriptedRun shot = RunScript(rom, {"shot first", "key Esc"});
    ASSERT_EQ(shot.run.status, 0) << shot.run.err;
    const PngFile& first = shot.Shot("first");
    EXPECT_TRUE(SameFrame(first, ExpectedFrame(ViewModel{}, rom, first), "first"));

    ScriptedRun key = RunScript(rom, {"key 3", "shot fourBpp", "key Esc"});
    ASSERT_EQ(key.run.status, 0) << key.run.err;
    const PngFile& fourBpp = key.Shot("fourBpp");
    EXPECT_TRUE(SameFrame(fourBpp, ExpectedFrame(ViewModel{.slot = 3}, rom, fourBpp), "fourBpp"));
}

// Reads a FIFO until its writer has written and closed it, or until
// `seconds` pass; opened without waiting, so the writer finds a reader.
class FifoReader {
public:
    explicit FifoReader(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK))
    {
        thread_ = std::thread([this] { Read(20); });
    }
    ~FifoReader()
    {
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            close(fd_);
    }
    const std::string& Bytes()
    {
        if (thread_.joinable())
            thread_.join();
        return bytes_;
    }

private:
    void Read(double seconds)
    {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (fd_ >= 0 && Clock::now() < deadline) {
            pollfd ready{fd_, POLLIN, 0};
            poll(&ready, 1, 50);
            char chunk[4096];
            ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got > 0)
                bytes_.append(chunk, static_cast<size_t>(got));
            else if (got == 0 && !bytes_.empty())
                return;  // the writer has closed its end
            else if (got == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    int fd_;
    std::string bytes_;
    std::thread thread_;
};

// What `shot` must leave as it was: a link stays a link and the file it
// names gets the picture; a FIFO gets the picture through it and stays a
// FIFO; a device is written, never replaced by a file.
TEST(HeadlessKelpTest, ShotWritesThroughALinkIntoAFifoAndIntoADevice)
{
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc";
    WriteBytes(rom, RandomRom(0x4000, 3));
    const std::string real = folder / "real.png", link = folder / "link.png", fifo = folder / "pipe.png";
    WriteBytes(real, {'o', 'l', 'd'});
    fs::create_symlink("real.png", link);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct stat null = {};
    ASSERT_EQ(stat("/dev/null", &null), 0);

    FifoReader reader(fifo);
    KelpRun run = RunRawScript(folder, rom,
                               "shot " + link + "\nshot " + fifo + "\nshot /dev/null\nkey Esc\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real.png");
    EXPECT_EQ(ReadText(real).substr(0, 8), PNG_SIGNATURE);
    EXPECT_EQ(reader.Bytes().substr(0, 8), PNG_SIGNATURE);
    EXPECT_TRUE(fs::is_fifo(fifo));
    struct stat after = {};
    ASSERT_EQ(stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, null.st_rdev);
    // Nothing was left beside the files.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 5);
}

// A line kelp cannot read is shown at most 200 characters long, then
// "...", with its control bytes written out, however long the line is.
TEST(HeadlessKelpTest, ABadLineIsEchoedCutShortWithItsControlBytesShown)
{
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc";
    WriteBytes(rom, RandomRom(0x4000, 3));
    const std::string script = folder / "input.txt";

    KelpRun huge = RunRawScript(folder, rom, "wait 1\n" + std::string(60000, 'x') + "\nkey Esc\n");
    EXPECT_EQ(huge.status, 2);
    EXPECT_EQ(huge.err, script + ":2: unknown command: " + std::string(200, 'x') + "...\n");

    KelpRun hidden = RunRawScript(folder, rom, std::string("key A\0B\x1b\n", 9));
    EXPECT_EQ(hidden.status, 2);
    EXPECT_EQ(hidden.err, script + ":1: unknown key: key A\\x00B\\x1B\n");
}

// The script has bounds: a line of more than 64 KiB (a `type` text too) is
// a bad line, read no further than the bound, so a file without line feeds
// or without an end (/dev/zero) is refused at once in little memory; a
// wait of more than a day of ticks is refused before anything runs.
TEST(HeadlessKelpTest, ScriptsAreHeldToTheirBounds)
{
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc";
    WriteBytes(rom, RandomRom(0x4000, 3));
    const std::string script = folder / "input.txt";
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::string err;
    };
    const std::string longest(64 * 1024 - 2, '#');
    const Case cases[] = {
        {"a line of 64 KiB", "# " + longest + "\nkey Esc\n", 0, ""},
        {"a longer line", "key A\n#" + longest + "xx\nkey Esc\n", 2,
         script + ":2: the line is longer than 64 KiB: #" + std::string(199, '#') + "...\n"},
        {"a longer type text", "key Esc\ntype " + std::string(70000, 'a') + "\n", 2,
         script + ":2: the line is longer than 64 KiB: type " + std::string(195, 'a') + "...\n"},
        {"no line feed at all", std::string(1 << 22, 'x'), 2,
         script + ":1: the line is longer than 64 KiB: " + std::string(200, 'x') + "...\n"},
        {"a day of ticks", "key Esc\nwait 6048000\n", 0, ""},
        {"more than a day", "key Esc\nwait 6048001\n", 2,
         script + ":2: N must be a whole number of ticks, at most 6048000 (a day): wait 6048001\n"},
    };
    for (const Case& c : cases) {
        KelpRun run = RunRawScript(folder, rom, c.text);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
    // A file without an end, in an address space of 4 GiB (where the
    // address sanitizer, which reserves far more, allows one).
#if defined(__SANITIZE_ADDRESS__)
    constexpr rlim_t CEILING = 0;
#else
    constexpr rlim_t CEILING = rlim_t{4} << 30;
#endif
    KelpRun zeros = RunKelp({rom}, CEILING, {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", "/dev/zero"}});
    std::string echoed;
    for (int i = 0; i < 200; ++i)
        echoed += "\\x00";
    EXPECT_EQ(zeros.status, 2);
    EXPECT_EQ(zeros.err, "/dev/zero:1: the line is longer than 64 KiB: " + echoed + "...\n");
}

// The CPU time a child has used, from its /proc record, in seconds.
double CpuSeconds(pid_t child)
{
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string record((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which ends with the last ')':
    // utime and stime are the 12th and 13th of them.
    std::istringstream fields(record.substr(record.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12)
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Without a script nothing will come in, and kelp waits at the display's 70
// frames a second like a program in a window does: a test of the pacing,
// far below the full core that running the ticks flat out takes.
TEST(HeadlessKelpTest, WithoutAScriptKelpWaitsAtTheHostsPace)
{
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc";
    WriteBytes(rom, RandomRom(0x4000, 3));
    pid_t child = fork();
    if (child == 0) {
        int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, 1);
        setenv("KELP_VIDEO", "headless", 1);
        unsetenv("KELP_INPUT");
        execl(KELP.c_str(), KELP.c_str(), rom.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // Start-up done, then five seconds of waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double before = CpuSeconds(child);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    double used = CpuSeconds(child) - before;
    int status = 0;
    bool stillRunning = waitpid(child, &status, WNOHANG) == 0;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    EXPECT_TRUE(stillRunning) << "kelp ended without a script";
    EXPECT_LT(used / 5, 0.05) << "kelp used " << used << " s of CPU in 5 s";
}

}  // namespace
