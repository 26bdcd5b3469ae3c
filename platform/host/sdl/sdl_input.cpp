#include "platform/host/sdl/sdl_input.h"

void TranslateSdlInputEvent(const SDL_Event&) {}
