#include "platform/host/host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/host/host_keys.h"

namespace {

const HostBackend* const Backends[] = {&SdlHost, &HeadlessHost};

const HostBackend* Current = nullptr;
const HostBackend* CurrentConsole = nullptr;
const HostBackend* ChosenConsole = &TerminalHost;
char Chosen[16] = "";  // empty: from the environment
bool CloseRequested = false;
bool ExitHandlerRegistered = false;
// Set once the exit handler closed the host: the library's own shutdown runs
// after it and may still set a mode, which must not open a window again.
bool ClosedForExit = false;

std::string WantedName()
{
    if (Chosen[0])
        return Chosen;
    const char* env = std::getenv("KELP_VIDEO");
    return env && *env ? env : "sdl";
}

void CloseAtExit()
{
    StopConsoleHost();
    StopHost();
    ClosedForExit = true;
}

void RegisterExitHandler()
{
    if (!ExitHandlerRegistered) {
        std::atexit(CloseAtExit);
        ExitHandlerRegistered = true;
    }
}

// The clock the open back ends want: the real one when either of them does.
void ChooseClock()
{
    UseRealClock((Current && Current->realClock) || (CurrentConsole && CurrentConsole->realClock));
}

}  // namespace

const HostBackend* StartHost()
{
    if (Current)
        return Current;
    if (ClosedForExit)
        return nullptr;
    std::string name = WantedName();
    if (name == "none")
        return nullptr;
    const HostBackend* wanted = nullptr;
    for (const HostBackend* backend : Backends)
        if (name == backend->name)
            wanted = backend;
    if (!wanted) {
        std::fprintf(stderr, "KELP_VIDEO=%s is not a display back end; use sdl or headless.\n", name.c_str());
        std::exit(1);
    }
    char why[256] = "";
    if (wanted->open(why, sizeof why) != 0) {
        std::fprintf(stderr, "Cannot open the %s display: %s\n"
                             "Set KELP_VIDEO=headless to run without a window.\n",
                     wanted->name, why);
        std::exit(1);
    }
    Current = wanted;
    ChooseClock();
    RegisterExitHandler();
    return Current;
}

void StopHost()
{
    if (!Current)
        return;
    const HostBackend* closing = Current;
    Current = nullptr;
    closing->close();
    ForgetHeldHostKeys();
    ChooseClock();
}

int StartConsoleHost(char* why, int whySize)
{
    if (CurrentConsole)
        return 0;
    if (ClosedForExit) {
        std::snprintf(why, static_cast<size_t>(whySize), "the program is ending");
        return -1;
    }
    if (!ChosenConsole) {
        std::snprintf(why, static_cast<size_t>(whySize), "the console has no back end");
        return -1;
    }
    if (ChosenConsole->open(why, whySize) != 0)
        return -1;
    CurrentConsole = ChosenConsole;
    ChooseClock();
    RegisterExitHandler();
    return 0;
}

void StopConsoleHost()
{
    if (!CurrentConsole)
        return;
    const HostBackend* closing = CurrentConsole;
    CurrentConsole = nullptr;
    closing->close();
    ChooseClock();
}

const HostBackend* ConsoleHost()
{
    return CurrentConsole;
}

void UseConsoleHost(const HostBackend* backend)
{
    StopConsoleHost();
    ChosenConsole = backend;
}

void ChooseHost(const char* name)
{
    StopHost();
    std::snprintf(Chosen, sizeof Chosen, "%s", name ? name : "");
}

bool HostDebugWanted()
{
    const char* debug = std::getenv("KELP_DEBUG");
    return debug && std::strcmp(debug, "1") == 0;
}

int QuietStandardError()
{
    if (HostDebugWanted())
        return -1;
    std::fflush(stderr);
    int saved = fcntl(2, F_DUPFD_CLOEXEC, 3);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || nowhere < 0 || dup2(nowhere, 2) < 0) {
        if (saved >= 0)
            close(saved);
        saved = -1;
    }
    if (nowhere >= 0)
        close(nowhere);
    return saved;
}

void RestoreStandardError(int saved)
{
    if (saved < 0)
        return;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
}

bool HostCloseRequested() { return CloseRequested; }
void RequestHostClose() { CloseRequested = true; }
void ClearHostCloseRequest() { CloseRequested = false; }
