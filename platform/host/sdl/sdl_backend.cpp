// The SDL window back end: opens the window, runs the event loop at each wait
// point and shows the video model's picture.
#include <SDL.h>

#include "platform/host/host.h"
#include "platform/host/sdl/sdl_input.h"

namespace {

int OpenSdl(char*, int)
{
    return 0;
}

void CloseSdl() {}

void PumpSdl()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            RequestHostClose();
        else
            TranslateSdlInputEvent(event);
    }
}

}  // namespace

const HostBackend SdlHost = {
    .name = "sdl",
    .open = OpenSdl,
    .close = CloseSdl,
    .pump = PumpSdl,
    .realClock = true,
};
