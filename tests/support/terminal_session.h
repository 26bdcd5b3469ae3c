// A program run on a pseudo-terminal of 25 rows and 80 columns, as a user at
// an xterm runs it: what it writes reaches a model of the screen
// (support/terminal_screen.h), keys are sent as the terminal sends them,
// and a test waits until the screen shows what it expects.
#pragma once
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"
#include "support/terminal_screen.h"

// What the keys send once the program has put the terminal's keypad in
// application mode, as curses does.
namespace terminal_keys {
inline const std::string UP = "\x1bOA";
inline const std::string DOWN = "\x1bOB";
inline const std::string TAB = "\t";
inline const std::string ENTER = "\r";
inline const std::string ESC = "\x1b";
inline const std::string CTRL_C = "\x03";
}  // namespace terminal_keys

class TerminalSession {
public:
    // Longest a test waits for a screen or for the program to end before it
    // gives up (a fault must not hang the suite).
    static constexpr std::chrono::seconds PATIENCE{30};

    TerminalSession(const std::vector<std::string>& arguments, const TerminalOptions& options = {})
    {
        child_ = StartOnTerminal(arguments, options, &master_);
    }
    ~TerminalSession()
    {
        if (child_ > 0 && status_ == NOT_ENDED) {
            kill(child_, SIGKILL);
            WaitForStatus(child_);
        }
        if (master_ >= 0)
            close(master_);
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool Started() const { return child_ > 0; }
    const TerminalScreen& Screen() const { return screen_; }
    // Everything the program wrote, control sequences included.
    const std::string& Output() const { return output_; }

    void Send(const std::string& keys)
    {
        for (size_t done = 0; done < keys.size();) {
            const ssize_t wrote = write(master_, keys.data() + done, keys.size() - done);
            if (wrote <= 0)
                return;
            done += static_cast<size_t>(wrote);
        }
    }

    // Reads the program's output until the screen satisfies `shows`; false
    // when the program ended first or PATIENCE ran out.
    bool WaitFor(const std::function<bool(const TerminalScreen&)>& shows)
    {
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (!shows(screen_)) {
            if (ended_ || std::chrono::steady_clock::now() > deadline)
                return false;
            ReadSome(100);
        }
        return true;
    }
    // Until row `row` shows exactly `text`.
    bool WaitForRow(int row, const std::string& text)
    {
        return WaitFor([&](const TerminalScreen& screen) { return screen.Row(row) == text; });
    }

    // Reads to the end of the output and gives the exit status: -1 when the
    // program was ended by a signal (or did not end within PATIENCE, when
    // it is killed).
    int Finish()
    {
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (!ended_ && std::chrono::steady_clock::now() < deadline)
            ReadSome(100);
        if (!ended_)
            kill(child_, SIGKILL);
        if (status_ == NOT_ENDED) {
            int raw = 0;
            waitpid(child_, &raw, 0);
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            signal_ = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        }
        return status_;
    }
    // The signal that ended the program, 0 when it exited (after Finish).
    int EndingSignal() const { return signal_; }

    // The terminal's modes as the program left them.
    termios Modes() const
    {
        termios modes{};
        tcgetattr(master_, &modes);
        return modes;
    }

private:
    static constexpr int NOT_ENDED = -2;

    void ReadSome(int milliseconds)
    {
        pollfd watched{.fd = master_, .events = POLLIN, .revents = 0};
        if (poll(&watched, 1, milliseconds) <= 0)
            return;
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) {
            // The program has closed its side.
            ended_ = true;
            return;
        }
        output_.append(buffer, static_cast<size_t>(got));
        screen_.Feed(std::string_view(buffer, static_cast<size_t>(got)));
    }

    pid_t child_ = -1;
    int master_ = -1;
    TerminalScreen screen_;
    std::string output_;
    bool ended_ = false;
    int status_ = NOT_ENDED;
    int signal_ = 0;
};
