// Snes9x snapshots: the colour memory out of the PPU block (the blocks are
// walked by editor/savestates/snes9x_blocks.h).
//
//   versions 6 to 12; block "PPU": the 256 colour words, big-endian, at
//   byte 64 (versions 11 and up, the block 2652 bytes long) or 63 (6 to 10,
//   2649 bytes).
//
// The PPU block's length is checked against its version's, so another
// layout is refused, not misread.
#include <cstring>

#include "editor/palettes/palette_readers.h"
#include "editor/palettes/snes_color.h"
#include "editor/savestates/snes9x_blocks.h"

namespace {

constexpr int OLDEST_VERSION = 6;

struct PpuLayout {
    uint64_t blockSize;
    uint64_t colorsAt;
};
constexpr PpuLayout PPU_BEFORE_11 = {2649, 63};
constexpr PpuLayout PPU_FROM_11 = {2652, 64};

}  // namespace

PaletteReadResult ReadSnes9xSnapshot(std::FILE* file, Palette palette)
{
    StateInput input(file);
    const int version = ReadSnes9xVersion(input);
    if (version < OLDEST_VERSION)
        return PALETTE_READ_INVALID;
    const PpuLayout& layout = version < 11 ? PPU_BEFORE_11 : PPU_FROM_11;
    char name[3];
    uint64_t length = 0;
    while (NextSnes9xBlock(input, name, &length)) {
        if (std::memcmp(name, "PPU", 3) != 0) {
            if (!input.Skip(length))
                break;
            continue;
        }
        uint8_t words[SNES_COLORS_SIZE];
        if (length != layout.blockSize || !input.Skip(layout.colorsAt) || !input.Read(words, sizeof words))
            break;
        LoadSnesColors(words, PALETTE_ENTRIES, true, palette);
        return PALETTE_READ_OK;
    }
    return PALETTE_READ_INVALID;
}
