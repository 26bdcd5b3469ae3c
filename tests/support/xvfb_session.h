// What the real-window tests need around a program under test: a private
// Xvfb server on a free display number, child processes with their stdin and
// stdout on pipes, the X tools run against that display, and window
// screenshots read from xwd's dump format.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace xvfb_session {

using Clock = std::chrono::steady_clock;

// Whether `program` is on the PATH.
inline bool OnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// A child process with pipes on its stdin and stdout; killed and reaped on
// destruction if it is still running.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // Starts `argv` (argv[0] may differ from `file`) with `extraEnv` added to
    // this process's environment, replacing variables of the same names, and
    // its standard error in `stderrPath` when one is given. False if it could
    // not start.
    bool Start(const std::string& file, const std::vector<std::string>& argv,
               const std::vector<std::string>& extraEnv, const std::string& stderrPath = "")
    {
        int in[2] = {-1, -1}, out[2] = {-1, -1};
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (!stderrPath.empty())
            posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> env = extraEnv;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool replaced = false;
            for (const std::string& extra : extraEnv)
                replaced |= entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
            if (!replaced)
                env.push_back(entry);
        }
        std::vector<char*> args, envp;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        int failed = posix_spawn(&pid_, file.c_str(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        if (failed != 0)
            pid_ = -1;
        return pid_ > 0;
    }

    pid_t Pid() const { return pid_; }

    void Send(const std::string& text)
    {
        if (stdin_ >= 0 && write(stdin_, text.data(), text.size()) < 0)
            std::perror("write to child");
    }

    // The next line the child prints, or "" after `seconds` or at its end.
    std::string ReadLine(double seconds)
    {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            size_t newline = buffered_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffered_.substr(0, newline);
                buffered_.erase(0, newline + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || stdout_ < 0)
                return "";
            pollfd fd{stdout_, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left)) <= 0)
                continue;
            char chunk[256];
            ssize_t got = read(stdout_, chunk, sizeof chunk);
            if (got <= 0)
                return "";
            buffered_.append(chunk, static_cast<size_t>(got));
        }
    }

    // The exit status after the child ends within `seconds`, or -1 (the
    // child is then killed).
    int Wait(double seconds)
    {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0) {
            int status = 0;
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > deadline) {
                Stop();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    void Signal(int signal)
    {
        if (pid_ > 0)
            kill(pid_, signal);
    }

    void Stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (stdin_ >= 0)
            close(stdin_);
        if (stdout_ >= 0)
            close(stdout_);
        stdin_ = stdout_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string buffered_;
};

// A private Xvfb server. It picks a free display number itself and tells it
// through a pipe once it accepts clients.
class Xvfb {
public:
    // False when it could not start; `why` says so.
    bool Start(const std::string& screen, std::string* why)
    {
        int numberPipe[2];
        if (pipe(numberPipe) != 0) {
            *why = "no pipe";
            return false;
        }
        std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(numberPipe[1]),
                                         "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        int devNull = open("/dev/null", O_WRONLY);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, numberPipe[0]);
        posix_spawn_file_actions_adddup2(&actions, devNull, 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(devNull);
        close(numberPipe[1]);
        if (failed != 0) {
            close(numberPipe[0]);
            pid_ = -1;
            *why = "Xvfb did not start";
            return false;
        }
        std::string number;
        pollfd fd{numberPipe[0], POLLIN, 0};
        char c;
        while (poll(&fd, 1, 20000) > 0 && read(numberPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(numberPipe[0]);
        if (number.empty()) {
            *why = "Xvfb gave no display number";
            return false;
        }
        display_ = ":" + number;
        return true;
    }

    ~Xvfb() { Stop(); }

    // Ends the server (its clients lose their connection).
    void Stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    const std::string& Display() const { return display_; }

    // Runs an X tool against this display; its standard output, and its
    // exit status in *status.
    std::string Run(const std::string& command, int* status = nullptr) const
    {
        std::string line = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
        std::string output;
        FILE* pipe = popen(line.c_str(), "r");
        if (!pipe)
            return output;
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, got);
        int result = pclose(pipe);
        if (status)
            *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        return output;
    }

    // The first visible window whose title matches `name` (a regular
    // expression), once there is one; "" when none shows within `seconds`.
    std::string FindVisibleWindow(const std::string& name, double seconds) const
    {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            std::string found = Run("xdotool search --onlyvisible --name '" + name + "'");
            if (!found.empty())
                return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }

    // The window's title once it reads `title`, or the last one read after
    // five seconds.
    std::string TitleOnceItIs(const std::string& window, const std::string& title) const
    {
        std::string name;
        for (int i = 0; i < 200 && name != title; ++i) {
            name = Run("xdotool getwindowname " + window);
            name = name.substr(0, name.find('\n'));
            if (name != title)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return name;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A window's picture as xwd dumps it, in 0x00RRGGBB.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

inline uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Component of `value` under `mask`, scaled to eight bits.
inline uint32_t MaskedComponent(uint32_t value, uint32_t mask)
{
    if (!mask)
        return 0;
    int shift = __builtin_ctz(mask);
    uint32_t max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
}

// Decodes a ZPixmap dump of a TrueColor window with 32 bits a pixel.
inline bool ParseXwd(const std::string& dump, Screenshot* shot)
{
    constexpr size_t HEADER_FIELDS = 25;
    if (dump.size() < HEADER_FIELDS * 4)
        return false;
    auto field = [&](int i) { return BigEndian32(reinterpret_cast<const uint8_t*>(dump.data()) + 4 * i); };
    uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16), colors = field(19);
    constexpr uint32_t Z_PIXMAP = 2;
    size_t start = size_t{headerSize} + size_t{colors} * 12;
    if (format != Z_PIXMAP || bitsPerPixel != 32 || start + size_t{bytesPerLine} * height > dump.size())
        return false;
    shot->width = static_cast<int>(width);
    shot->height = static_cast<int>(height);
    shot->pixels.resize(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(dump.data()) + start + size_t{bytesPerLine} * y + 4 * x;
            uint32_t v = byteOrder == 0 ? (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                                        : BigEndian32(p);
            shot->pixels[size_t{y} * width + x] = MaskedComponent(v, redMask) << 16 |
                                                  MaskedComponent(v, greenMask) << 8 |
                                                  MaskedComponent(v, blueMask);
        }
    }
    return true;
}

// Gives `window` the keyboard focus; false when it has not taken it within
// two seconds.
inline bool FocusWindow(const Xvfb& xvfb, const std::string& window)
{
    xvfb.Run("xdotool windowfocus " + window);
    for (int i = 0; i < 100; ++i) {
        std::string focus = xvfb.Run("xdotool getwindowfocus");
        if (focus.substr(0, focus.find('\n')) == window)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The window's picture once two shots in a row agree and, where `width` is
// not 0, it has that size; false when it has not settled within ten seconds.
inline bool SteadyShot(const Xvfb& xvfb, const std::string& window, Screenshot* shot, int width = 0, int height = 0)
{
    Screenshot last;
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!ParseXwd(xvfb.Run("xwd -silent -id " + window), shot) ||
            (width != 0 && (shot->width != width || shot->height != height)))
            continue;
        if (shot->width == last.width && shot->pixels == last.pixels)
            return true;
        last = *shot;
    }
    return false;
}

}  // namespace xvfb_session
