#include "editor/scenes/found_tile.h"

#include <cstring>

#include "editor/editing/edit_history.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/view/palette_rotation.h"

namespace {

constexpr int FOUND_TILE_HEIGHT = 8;

// EditorPalette as `palette`, turned by `rotation` and shown.
void ShowRotatedPalette(const Palette palette, uint8_t rotation)
{
    std::memcpy(EditorPalette, palette, sizeof(Palette));
    PaletteRotation = 0;
    ShowEditorPalette();
    for (int turned = 0; turned < rotation; turned += PALETTE_ROTATION_STEP)
        RotatePaletteLeft();
}

}  // namespace

void ShowFoundTile(int32_t offset, int slot, const Palette palette, uint8_t rotation)
{
    CurrentFormat = slot;
    const TileFormat& format = FormatTable[slot];
    format.setHeight(FOUND_TILE_HEIGHT);
    ShowRotatedPalette(palette, rotation);
    const int64_t tileBytes = format.tileBytes();
    const int64_t last = int64_t{RomSize} - format.pageBytes();
    int64_t start = offset;
    if (start > last && last >= 0)
        start -= (start - last + tileBytes - 1) / tileBytes * tileBytes;
    if (start < 0 || last < 0)
        start = 0;
    RomOffset = static_cast<int32_t>(start);
    PickTileAtOffset(offset);
    // The state's colours are a change of the palette, to undo like a load.
    RecordChanges();
}
