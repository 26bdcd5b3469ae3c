#include "editor/editing/rom_palette.h"

#include <algorithm>
#include <cstdio>

#include "editor/dialogs/message_box.h"
#include "editor/editing/edit_history.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/palettes/snes_color.h"
#include "editor/view/editor_frame.h"
#include "editor/view/palette_rotation.h"

namespace {

constexpr const char* TITLE = "Palette";

// A box over the view as it now stands, in the new colours.
void Tell(const char* message)
{
    DrawViewUnderPointer();
    ShowError(TITLE, message);
}

}  // namespace

void PaletteFromRomCommand()
{
    const int wanted = std::clamp(CurrentTileFormat().maxColor + 1, 1, PALETTE_ENTRIES);
    const int64_t left = RomOffset >= 0 && RomOffset < RomSize ? (int64_t{RomSize} - RomOffset) / 2 : 0;
    const int taken = static_cast<int>(std::min<int64_t>(wanted, left));
    if (taken == 0) {
        Tell("No colour lies before the ROM's end.");
        return;
    }
    LoadSnesColors(RomData + RomOffset, taken, false, EditorPalette);
    ShowEditorPalette();
    RecordChanges();
    if (taken < wanted) {
        char message[64];
        std::snprintf(message, sizeof message, "The ROM ends after %d of %d colours.", taken, wanted);
        Tell(message);
    }
}
