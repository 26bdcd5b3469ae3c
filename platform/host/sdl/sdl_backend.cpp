// The SDL window back end: opens the window, runs the event loop at each wait
// point (keys and the mouse go to the input translation, a close request to
// the program) and brings the window up to date with the card and with the
// program's title.
#include <SDL.h>

#include "platform/host/host.h"
#include "platform/host/host_title.h"
#include "platform/host/sdl/sdl_input.h"
#include "platform/host/sdl/sdl_video.h"

namespace {

int OpenSdl(char* why, int whySize)
{
    return OpenSdlVideo(why, whySize);
}

void CloseSdl()
{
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
    ShowSdlTitle(HostTitle());
    ShowSdlPicture(exposed);
}

}  // namespace

const HostBackend SdlHost = {
    .name = "sdl",
    .open = OpenSdl,
    .close = CloseSdl,
    .pump = PumpSdl,
    .realClock = true,
};
