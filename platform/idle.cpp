#include "platform/idle.h"

#include "platform/clock.h"
#include "platform/host/host.h"
#include "platform/host/host_keys.h"
#include "platform/host/host_mouse.h"
#include "platform/vga.h"

namespace {

uint64_t Polls = 0;

// What video memory showed at the last wait point: its mode, as the picture's
// geometry, and its generation.
struct ShownPicture {
    bool graphics = false;
    VideoPicture geometry{};
    uint64_t generation = 0;
};
ShownPicture LastSeen;

bool SameMode(const ShownPicture& seen, bool graphics, const VideoPicture& picture)
{
    return seen.graphics == graphics &&
           (!graphics || (seen.geometry.width == picture.width && seen.geometry.height == picture.height &&
                          seen.geometry.depth == picture.depth && seen.geometry.pitch == picture.pitch));
}

// Counts the look that a new picture since the last wait point stands for.
void NoticeNewPicture()
{
    VideoPicture picture{};
    bool graphics = DisplayedPicture(&picture);
    uint64_t generation = VideoMemoryGeneration();
    if (graphics && SameMode(LastSeen, graphics, picture) && generation != LastSeen.generation)
        ++Polls;
    LastSeen = {graphics, picture, generation};
}

// `looked`: the program waits because it looked at its input and found
// nothing to do.
void Pump(bool looked)
{
    // The console's back end shows the text screen while the program holds
    // it; a program that left text mode without giving it back has no more
    // use for it. The picture's back end, when it is the console's too,
    // shows the text mode below.
    if (const HostBackend* console = ConsoleHost()) {
        if (VideoMode() != VIDEO_MODE_TEXT) {
            StopConsoleHost();
        } else if (console->pump) {
            if (looked)
                ++Polls;
            console->pump();
            return;
        }
    }
    // The back end starts first: a script it opens counts the looks from then.
    const HostBackend* host = StartHost();
    NoticeNewPicture();
    if (looked)
        ++Polls;
    PassHeldHostKeys();
    PassHeldHostMouse();
    if (host)
        host->pump();
}

}  // namespace

void PumpHost()
{
    Pump(false);
}

void IdleWait()
{
    uint64_t next = (MachineTicks() + 1) * TICK_MICROS;
    SleepUntilMicros(next);
    Pump(true);
}

uint64_t MachineTicks()
{
    return MachineMicros() / TICK_MICROS;
}

uint64_t InputPolls()
{
    return Polls;
}

void ResetWaitPoints()
{
    LastSeen = {};
}
