// The headless back end: no window, input from a script, pictures as PNG on
// request (the script's `shot`, platform/host/headless/display_png.h), a
// clipboard of its own (platform/host/headless/headless_clipboard.h), and
// the virtual clock, so a scripted run repeats exactly. Without a script the
// clock keeps to the host's (platform/host/headless/headless_pacing.h).
#include "platform/host/headless/headless_clipboard.h"
#include "platform/host/headless/headless_pacing.h"
#include "platform/host/headless/input_script.h"
#include "platform/host/host.h"

namespace {

int OpenHeadless(char* why, int whySize)
{
    StartPacing();
    ClearHeadlessClipboard();
    return OpenInputScript(why, whySize);
}

void CloseHeadless()
{
    CloseInputScript();
}

// A script runs flat out; should it end (the program's exit handlers may
// still wait), the pace starts from where the script left the clock.
void PumpHeadless()
{
    if (InputScriptOpen()) {
        RunInputScript();
        StartPacing();
    } else {
        PaceToRealTime();
    }
}

}  // namespace

const HostBackend HeadlessHost = {
    .name = "headless",
    .open = OpenHeadless,
    .probe = nullptr,
    .close = CloseHeadless,
    .pump = PumpHeadless,
    .realClock = false,
    .clipboard = &HeadlessClipboard,
};
