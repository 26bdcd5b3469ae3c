// Running the built programs the way a user does, with their standard output
// and error caught apart, and the scratch files a test makes.
#pragma once
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/unprivileged.h"

// A folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelp-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "no scratch folder";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The guest host kelp and kelptiles start beside themselves for each
// extension.
inline const std::string GUEST_HOST = KELP_BINARY_DIR "/kelp-guest";

// Puts the built program `from` into a folder as `to`, with the guest host
// beside it as kelp's installed layout has it: hard links where the file
// system allows them, copies otherwise. What went wrong, if anything.
inline std::string PlaceProgram(const std::string& from, const std::filesystem::path& to)
{
    for (const auto& [source, target] : {std::pair{std::filesystem::path(from), to},
                                         std::pair{std::filesystem::path(GUEST_HOST), to.parent_path() / "kelp-guest"}}) {
        std::error_code error;
        std::filesystem::create_hard_link(source, target, error);
        if (error)
            std::filesystem::copy_file(source, target, error);
        if (error)
            return "cannot put " + source.string() + " into " + to.parent_path().string() + ": " + error.message();
    }
    return {};
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << path;
}

struct ProgramRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
    long peakResidentKiB = 0;  // the most memory it held at once (RunProgram)
};

// The exit status of `child` once it ends, or -1 when it did not exit;
// `peakResidentKiB`, when given, gets the most memory it held at once.
inline int WaitForStatus(pid_t child, long* peakResidentKiB = nullptr)
{
    int status = 0;
    rusage usage {};
    const bool ended = child > 0 && wait4(child, &status, 0, &usage) == child;
    if (ended && peakResidentKiB)
        *peakResidentKiB = usage.ru_maxrss;
    if (ended && WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `arguments` (the program first: a path, or a name found on PATH) with
// standard output and error caught in files. `addressSpace`, when not 0,
// limits the memory the child may map; `environment` adds variables for this
// run only; `unprivileged` runs it as an ordinary user (BecomeUnprivileged),
// for checks of what the system refuses one; `directory`, when not empty, is
// its working directory; `fileSize`, when not 0, the largest file it may
// write (past it, SIGXFSZ ends it, as a kill part-way through a write). It runs in a session of its own, without the
// terminal the tests were started from and with standard input from
// /dev/null, so it can never take that over: it runs as a program started
// from a desktop does.
inline ProgramRun RunProgram(const std::vector<std::string>& arguments, rlim_t addressSpace = 0,
                             const Environment& environment = {}, bool unprivileged = false,
                             const std::string& directory = "", rlim_t fileSize = 0)
{
    ScratchFolder streams;
    const std::string outPath = streams / "out", errPath = streams / "err";
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        if (!directory.empty() && chdir(directory.c_str()) != 0)
            _exit(126);
        dup2(open("/dev/null", O_RDONLY), 0);
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        if (addressSpace) {
            rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (fileSize) {
            rlimit limit{fileSize, fileSize};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (unprivileged && BecomeUnprivileged() != 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    run.status = WaitForStatus(child, &run.peakResidentKiB);
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    return run;
}

// The least address space, to `step`, in which `works(ceiling)` holds,
// searched below `most` (where it must hold): for tests of how much memory
// a program takes.
inline rlim_t LeastAddressSpace(const std::function<bool(rlim_t)>& works, rlim_t most = rlim_t{4} << 30,
                                rlim_t step = rlim_t{8} << 20)
{
    EXPECT_TRUE(works(most)) << "it does not work within " << (most >> 20) << " MiB";
    rlim_t fails = 0;
    while (most - fails > step) {
        const rlim_t middle = fails + (most - fails) / 2;
        (works(middle) ? most : fails) = middle;
    }
    return most;
}

struct TerminalOptions {
    Environment environment;    // variables for this run only (TERM is xterm unless given)
    std::string directory;      // the working directory; the test's when empty
    bool unprivileged = false;  // run it as an ordinary user
    unsigned short rows = 25;   // the terminal's size
    unsigned short columns = 80;
};

// Starts `arguments` (the program first, a path) on a new pseudo-terminal of
// the options' size (25 rows and 80 columns unless given), as from an
// interactive shell; its side of the terminal in *master. The child's
// process id, or -1 when none started.
inline pid_t StartOnTerminal(const std::vector<std::string>& arguments, const TerminalOptions& options, int* master)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    winsize size{options.rows, options.columns, 0, 0};
    pid_t child = forkpty(master, nullptr, nullptr, &size);
    if (child == 0) {
        setenv("TERM", "xterm", 1);
        for (const auto& [name, value] : options.environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
            _exit(126);
        if (options.unprivileged && BecomeUnprivileged() != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// `arguments` (the program first, a path) on a pseudo-terminal of 80 x 25,
// as from an interactive shell: `out` is everything it sent to the terminal,
// standard output and error alike, control sequences included.
inline ProgramRun RunProgramOnTerminal(const std::vector<std::string>& arguments)
{
    int terminal = -1;
    pid_t child = StartOnTerminal(arguments, {}, &terminal);
    ProgramRun run;
    if (child < 0)
        return run;
    char buffer[4096];
    ssize_t got;
    // Reading ends with an error once the program has closed its side.
    while ((got = read(terminal, buffer, sizeof buffer)) > 0)
        run.out.append(buffer, static_cast<size_t>(got));
    close(terminal);
    run.status = WaitForStatus(child);
    return run;
}
