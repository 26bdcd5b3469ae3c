#include "platform/host/host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/host/host_clipboard.h"
#include "platform/host/host_keys.h"
#include "platform/host/host_mouse.h"

namespace {

const HostBackend* const Backends[] = {&SdlHost, &HeadlessHost};

const HostBackend* Current = nullptr;
const HostBackend* CurrentConsole = nullptr;
// The console's back end a test chose; unless ConsoleChosen, the one that
// standard input calls for.
const HostBackend* ChosenConsole = nullptr;
bool ConsoleChosen = false;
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

// How a start of the picture's back end went.
enum class HostStart { OPEN, NOT_WANTED, UNKNOWN_NAME, FAILED };

// The picture's back end wanted, by its name; null with UNKNOWN_NAME or
// NOT_WANTED in `start` when there is none to open.
const HostBackend* WantedPictureHost(std::string* name, HostStart* start)
{
    *name = WantedName();
    *start = HostStart::OPEN;
    if (ClosedForExit || *name == "none") {
        *start = HostStart::NOT_WANTED;
        return nullptr;
    }
    for (const HostBackend* backend : Backends)
        if (*name == backend->name)
            return backend;
    *start = HostStart::UNKNOWN_NAME;
    return nullptr;
}

// Starts the picture's back end unless it runs; on FAILED the back end's
// reason is in `why`.
HostStart OpenPictureHost(std::string* name, char* why, int whySize)
{
    if (Current)
        return HostStart::OPEN;
    HostStart start;
    const HostBackend* wanted = WantedPictureHost(name, &start);
    if (!wanted)
        return start;
    if (wanted->open(why, whySize) != 0)
        return HostStart::FAILED;
    Current = wanted;
    ChooseClock();
    RegisterExitHandler();
    return HostStart::OPEN;
}

// Says on standard error why the picture's back end `name` does not open.
void SayPictureHostFailure(HostStart start, const std::string& name, const char* why)
{
    if (start == HostStart::UNKNOWN_NAME)
        std::fprintf(stderr, "KELP_VIDEO=%s is not a display back end; use sdl or headless.\n", name.c_str());
    else
        std::fprintf(stderr, "Cannot open the %s display: %s\n"
                             "Set KELP_VIDEO=headless to run without a window.\n",
                     name.c_str(), why);
}

// The console shown by the picture's back end: opening it starts that back
// end (failing, with the reason, where there is none to start), closing it
// leaves it running. The wait points pump the picture's back end for it.
int OpenDisplayConsole(char* why, int whySize)
{
    std::string name;
    char reason[256] = "";
    switch (OpenPictureHost(&name, reason, sizeof reason)) {
    case HostStart::OPEN:
        return 0;
    case HostStart::NOT_WANTED:
        std::snprintf(why, static_cast<size_t>(whySize), "there is no terminal and no display");
        return -1;
    case HostStart::UNKNOWN_NAME:
        std::snprintf(why, static_cast<size_t>(whySize),
                      "there is no terminal, and KELP_VIDEO=%s is not a display back end (use sdl or headless)",
                      name.c_str());
        return -1;
    case HostStart::FAILED:
        std::snprintf(why, static_cast<size_t>(whySize), "there is no terminal, and the %s display cannot open: %s",
                      name.c_str(), reason);
        return -1;
    }
    return -1;
}

void CloseDisplayConsole() {}

// Whether the user sits at a terminal: standard input is one, and so is the
// program's controlling terminal, which the terminal back end drives.
bool AtATerminal()
{
    if (!isatty(0))
        return false;
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0)
        return false;
    close(terminal);
    return true;
}

const HostBackend* ConsoleToOpen()
{
    if (ConsoleChosen)
        return ChosenConsole;
    return AtATerminal() ? &TerminalHost : &DisplayConsoleHost;
}

}  // namespace

const HostBackend DisplayConsoleHost = {
    .name = "display",
    .open = OpenDisplayConsole,
    .probe = nullptr,
    .close = CloseDisplayConsole,
    .pump = nullptr,
    .realClock = false,
};

const HostBackend* StartHost()
{
    std::string name;
    char why[256] = "";
    const HostStart start = OpenPictureHost(&name, why, sizeof why);
    switch (start) {
    case HostStart::OPEN:
        return Current;
    case HostStart::NOT_WANTED:
        return nullptr;
    case HostStart::UNKNOWN_NAME:
    case HostStart::FAILED:
        SayPictureHostFailure(start, name, why);
        std::exit(1);
    }
    return nullptr;
}

int CheckPictureHost()
{
    if (Current)
        return 0;
    std::string name;
    HostStart start;
    const HostBackend* wanted = WantedPictureHost(&name, &start);
    char why[256] = "";
    if (!wanted && start == HostStart::NOT_WANTED)
        return 0;
    if (wanted && (!wanted->probe || wanted->probe(why, sizeof why) == 0))
        return 0;
    SayPictureHostFailure(wanted ? HostStart::FAILED : start, name, why);
    return 1;
}

void StopHost()
{
    if (!Current)
        return;
    const HostBackend* closing = Current;
    Current = nullptr;
    closing->close();
    ForgetHeldHostKeys();
    ForgetHeldHostMouse();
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
    const HostBackend* chosen = ConsoleToOpen();
    if (!chosen) {
        std::snprintf(why, static_cast<size_t>(whySize), "the console has no back end");
        return -1;
    }
    if (const int opened = chosen->open(why, whySize); opened != 0)
        return opened;
    CurrentConsole = chosen;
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

bool ConsoleOnDisplay()
{
    return CurrentConsole == &DisplayConsoleHost;
}

bool ConsoleOnTerminal()
{
    return (CurrentConsole ? CurrentConsole : ConsoleToOpen()) == &TerminalHost;
}

void UseConsoleHost(const HostBackend* backend)
{
    StopConsoleHost();
    ChosenConsole = backend;
    ConsoleChosen = true;
}

void UseStandardConsoleHost()
{
    StopConsoleHost();
    ChosenConsole = nullptr;
    ConsoleChosen = false;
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

HostClipboardResult PutHostClipboard(const std::vector<uint8_t>& png, const std::string& text)
{
    return Current && Current->clipboard ? Current->clipboard->put(png, text) : HOST_CLIPBOARD_NONE;
}

HostClipboardResult TakeHostClipboardPicture(std::vector<uint8_t>* png)
{
    return Current && Current->clipboard ? Current->clipboard->takePicture(png) : HOST_CLIPBOARD_NONE;
}
