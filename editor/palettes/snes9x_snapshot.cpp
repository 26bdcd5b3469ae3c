// Snes9x snapshots: the colour memory out of the PPU block.
//
//   "#!s9xsnp:" + four version digits + LF      14 bytes, versions 6 to 12
//   blocks, one after another:
//     "NAM:" + six-digit length + ":"           11 bytes, then that many
//     "NAM:--" + big-endian 32-bit length + ":" the same, for > 999999
//   block "PPU": the 256 colour words, big-endian, at byte 64 (versions 11
//     and up, the block 2652 bytes long) or 63 (6 to 10, 2649 bytes).
//
// The first blocks' lengths differ between versions, so the reader walks the
// headers to PPU rather than trusting an offset; the PPU block's length is
// checked against its version's, so another layout is refused, not misread.
#include <cstring>

#include "editor/palettes/palette_readers.h"
#include "editor/palettes/snes_color.h"
#include "editor/savestates/state_input.h"

namespace {

constexpr char SNAPSHOT_MAGIC[] = "#!s9xsnp:";
constexpr size_t SNAPSHOT_MAGIC_SIZE = sizeof SNAPSHOT_MAGIC - 1;
constexpr size_t SNAPSHOT_HEADER_SIZE = SNAPSHOT_MAGIC_SIZE + 4 + 1;
constexpr int OLDEST_VERSION = 6;
constexpr size_t BLOCK_HEADER_SIZE = 11;

struct PpuLayout {
    uint64_t blockSize;
    uint64_t colorsAt;
};
constexpr PpuLayout PPU_BEFORE_11 = {2649, 63};
constexpr PpuLayout PPU_FROM_11 = {2652, 64};

bool IsDigits(const char* text, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

uint32_t Decimal(const char* digits, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value * 10 + static_cast<uint32_t>(digits[i] - '0');
    return value;
}

// The version out of the first line, or -1 when it is no snapshot's.
int SnapshotVersion(StateInput& input)
{
    char header[SNAPSHOT_HEADER_SIZE];
    if (!input.Read(header, sizeof header) || std::memcmp(header, SNAPSHOT_MAGIC, SNAPSHOT_MAGIC_SIZE) != 0 ||
        !IsDigits(header + SNAPSHOT_MAGIC_SIZE, 4) || header[SNAPSHOT_HEADER_SIZE - 1] != '\n')
        return -1;
    return static_cast<int>(Decimal(header + SNAPSHOT_MAGIC_SIZE, 4));
}

// The next block's name and length; false at the end or on a damaged header.
bool NextBlock(StateInput& input, char name[3], uint64_t* length)
{
    char header[BLOCK_HEADER_SIZE];
    if (!input.Read(header, sizeof header) || header[3] != ':' || header[10] != ':')
        return false;
    std::memcpy(name, header, 3);
    if (header[4] == '-' && header[5] == '-') {
        const auto byte = [&](int at) { return static_cast<uint32_t>(static_cast<uint8_t>(header[at])); };
        *length = byte(6) << 24 | byte(7) << 16 | byte(8) << 8 | byte(9);
        return true;
    }
    if (!IsDigits(header + 4, 6))
        return false;
    *length = Decimal(header + 4, 6);
    return true;
}

}  // namespace

PaletteReadResult ReadSnes9xSnapshot(std::FILE* file, Palette palette)
{
    StateInput input(file);
    const int version = SnapshotVersion(input);
    if (version < OLDEST_VERSION)
        return PALETTE_READ_INVALID;
    const PpuLayout& layout = version < 11 ? PPU_BEFORE_11 : PPU_FROM_11;
    char name[3];
    uint64_t length = 0;
    while (NextBlock(input, name, &length)) {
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
