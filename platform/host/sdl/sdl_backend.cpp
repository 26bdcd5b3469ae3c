// The SDL window back end: opens the window, runs the event loop at each wait
// point (keys and the mouse go to the input translation, a close request to
// the program, the clipboard's requests to platform/host/sdl/x11_clipboard.h)
// and brings the window up to date with the card and with the program's
// title. SDL and the libraries under it keep quiet unless
// KELP_DEBUG=1: the program says in its own words what went wrong.
#include <SDL.h>

#include <cstdio>

#include "platform/host/host.h"
#include "platform/host/host_title.h"
#include "platform/host/sdl/sdl_input.h"
#include "platform/host/sdl/sdl_video.h"
#include "platform/host/sdl/x11_clipboard.h"

namespace {

void DropSdlMessage(void*, int, SDL_LogPriority, const char*) {}

// SDL's own log goes nowhere, unless the user asked for it: then it says
// everything down to its debugging messages.
void SetSdlLog()
{
    if (HostDebugWanted())
        SDL_LogSetAllPriority(SDL_LOG_PRIORITY_DEBUG);
    else
        SDL_LogSetOutputFunction(DropSdlMessage, nullptr);
}

// Starting SDL's video probes every window system SDL knows, and the client
// library of each one that does not answer says why on standard error. So
// the video part is started once with standard error quiet; the window's
// own start then finds it running and only counts one more user of it.
int OpenSdl(char* why, int whySize)
{
    SetSdlLog();
    int quiet = QuietStandardError();
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    RestoreStandardError(quiet);
    if (started != 0) {
        std::snprintf(why, static_cast<size_t>(whySize), "no video device: %s", SDL_GetError());
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
        return -1;
    }
    int opened = OpenSdlVideo(why, whySize);
    // The window holds its own use of the video part; this one ends here,
    // and with it SDL as a whole when the window could not open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
    return opened;
}

// Whether the window would open, without opening it: SDL's video part
// starts on a window system that shows a picture. Nothing stays started.
int ProbeSdl(char* why, int whySize)
{
    SetSdlLog();
    const int quiet = QuietStandardError();
    const int started = StartSdlVideoPart(why, whySize);
    RestoreStandardError(quiet);
    if (started == 0)
        QuitSdlVideoPart();
    return started;
}

void CloseSdl()
{
    CloseX11Clipboard();
    CloseSdlVideo();
}

// Whether a window event means the window must be drawn again.
bool NeedsRedraw(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}

void PumpSdl()
{
    bool exposed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            RequestHostClose();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                RequestHostClose();
            exposed |= NeedsRedraw(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            TranslateSdlInputEvent(event);
            break;
        default:
            break;
        }
    }
    PumpX11Clipboard();
    ShowSdlTitle(HostTitle());
    ShowSdlPicture(exposed);
}

}  // namespace

const HostBackend SdlHost = {
    .name = "sdl",
    .open = OpenSdl,
    .probe = ProbeSdl,
    .close = CloseSdl,
    .pump = PumpSdl,
    .realClock = true,
    .clipboard = &X11Clipboard,
};
