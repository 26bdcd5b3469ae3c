// Host back ends: what shows the substitute PC and feeds it input. One is
// chosen by name from an ordered list; KELP_VIDEO=sdl|headless picks it, sdl
// by default, and headless only when asked for.
//
// The console (platform/console.h) has a back end of its own. When the user
// sits at a terminal (standard input and the controlling terminal are one)
// it is that terminal: while the program holds it, the wait points pump it
// instead, and the picture's back end starts only once the console has been
// given back (or the program has left text mode). Without a terminal the
// console is shown by the picture's back end itself, in text mode (the
// window, or the headless pictures), and the wait points pump that one.
#pragma once

struct HostClipboard;

struct HostBackend {
    const char* name;
    // Opens the back end. 0 on success; -1 with the reason in `why`.
    int (*open)(char* why, int whySize);
    // Whether `open` would succeed now, without opening anything: 0, or -1
    // with the reason in `why`. Null for a back end that needs no device.
    int (*probe)(char* why, int whySize);
    // Closes it; called once at exit or by StopHost.
    void (*close)();
    // At every wait point: takes host input into the device models, runs the
    // input script's commands for the ticks that passed, shows the picture.
    // Null for the console's back end that is the picture's own
    // (DisplayConsoleHost): the picture's back end is pumped instead.
    void (*pump)();
    // True when the machine should run on the host's real clock.
    bool realClock;
    // The desktop's clipboard as this back end has it
    // (platform/host/host_clipboard.h); null for none.
    const HostClipboard* clipboard = nullptr;
};

// The back end in use, started on first call (by KELP_VIDEO). When it cannot
// open, the program says why, names KELP_VIDEO=headless and exits with
// status 1. Returns null only while no host is wanted (KELP_VIDEO=none).
const HostBackend* StartHost();
// Whether the picture's back end would open, without opening it (a window
// does not show before it is wanted): 0, when it would or is open, or when
// none is wanted; otherwise 1 after saying why on standard error, as
// StartHost would.
int CheckPictureHost();
// Closes the back end in use; the next StartHost opens one again.
void StopHost();
// Forces a back end by name ("sdl", "headless", "none") for the next start.
void ChooseHost(const char* name);

// Whether the user asked to see what the host's libraries say for themselves
// (KELP_DEBUG=1): their start-up chatter on standard error, SDL's log.
bool HostDebugWanted();
// The host's libraries may talk on standard error while a back end starts (a
// window system's client library saying why it could not connect, before the
// program can say it in its own words). Between these two calls standard
// error goes nowhere, unless HostDebugWanted; what the program itself
// reports must wait until after RestoreStandardError. Quiet gives what
// Restore needs (-1: nothing to restore).
int QuietStandardError();
void RestoreStandardError(int saved);

// The user asked the program to end (the window's close box, `close` in a
// script). The editor treats it as Esc.
bool HostCloseRequested();
void RequestHostClose();
void ClearHostCloseRequest();

extern const HostBackend SdlHost;
extern const HostBackend HeadlessHost;

// The console's back end: shows the text screen (platform/text_screen.h) and
// types into the keyboard BIOS (platform/int16_keyboard_bios.h).
// StartConsoleHost opens it unless it is open: 0, or what its open said
// (-1, or CONSOLE_TOO_SMALL of platform/console.h) with the reason in `why`
// (nothing is opened). It is closed again by StopConsoleHost and at
// exit.
int StartConsoleHost(char* why, int whySize);
void StopConsoleHost();
// The console's back end while it is open, else null.
const HostBackend* ConsoleHost();
// Whether the console is open on the picture's back end: the window (or the
// headless picture) then shows the text mode.
bool ConsoleOnDisplay();
// Whether the console's back end is, or once opened will be, the
// controlling terminal.
bool ConsoleOnTerminal();
// The console's back end from the next start on: the one a test gives
// (null: none, so StartConsoleHost fails). Closes the one that is open.
void UseConsoleHost(const HostBackend* backend);
// Back to the console's back end that standard input calls for, as at
// start: TerminalHost at a terminal, else DisplayConsoleHost.
void UseStandardConsoleHost();

// The controlling terminal, through ncurses (platform/host/terminal/).
extern const HostBackend TerminalHost;
// The picture's back end in text mode. It opens by starting the picture's
// back end (KELP_VIDEO) where it is not running yet; without one (a window
// system that does not answer, KELP_VIDEO=none) it fails and says why,
// instead of ending the program as StartHost does.
extern const HostBackend DisplayConsoleHost;
