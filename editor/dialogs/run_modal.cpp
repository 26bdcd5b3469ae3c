#include "editor/dialogs/run_modal.h"

#include <cstring>

#include "editor/dialogs/desktop.h"
#include "editor/editor_state.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/input/mouse.h"
#include "platform/host/host.h"

namespace {

void KeepPicture()
{
    std::memcpy(ScratchBuffer, Screen->pixels, SCRATCH_BUFFER_SIZE);
}

void RestorePicture()
{
    std::memcpy(Screen->pixels, ScratchBuffer, SCRATCH_BUFFER_SIZE);
}

}  // namespace

int32_t RunModal(Window* dialog)
{
    if (!dialog)
        return 0;
    if (!MainDesktop || !ScratchBuffer) {
        FreeWindow(dialog);
        return 0;
    }
    KeepPicture();
    AddWindow(MainDesktop, dialog);
    int32_t result = 0;
    while (result == 0 && DesktopHolds(MainDesktop, dialog) && !HostCloseRequested()) {
        RestorePicture();
        result = UpdateDesktop(MainDesktop);
        UpdateScreen();
    }
    // The program asked to end, or a handler gave a result without asking
    // for its dialog to close: it goes now, so that no dialog outlives its
    // loop.
    CloseDesktopWindow(MainDesktop, dialog);
    RestorePicture();
    // The wheel turned over a dialog is no turn of the view under it.
    TakeMouseWheel();
    return result;
}
