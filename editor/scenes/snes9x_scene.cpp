// Snes9x snapshots: the scene out of blocks "PPU", "VRA" and "FIL".
//
//   VRA  VRAM, 64 KiB in the usual order
//   FIL  the last byte written to each address of the I/O page: the
//        registers written once ($2100 INIDISP, $2101 OBSEL, $2105 BGMODE,
//        $2107-$210A BGnSC, $210B/$210C NBA, $211A M7SEL, $212C TM, $212D TS,
//        $2133 SETINI) are read from there
//   PPU  the registers written twice, which FIL keeps only the second byte
//        of, and the colour and sprite memories; fields big-endian at their
//        C sizes. Versions 11 and 12 (2652 bytes) added a byte before the
//        colours, so from there on versions 6 to 10 (2649 bytes) are 1 less:
//          14 + 11n  BG n: map base (2), HOFS (2), VOFS (2), ... (5)
//          64        CGRAM, 256 words          2003  OAM, 544 bytes
//          2573      M7A, M7B, M7C, M7D, M7X, M7Y, M7HOFS, M7VOFS (8 words)
#include <cstring>

#include "editor/savestates/snes9x_blocks.h"
#include "editor/scenes/scene_readers.h"

namespace {

constexpr int OLDEST_VERSION = 6;
constexpr int NEWEST_VERSION = 12;

constexpr uint64_t PPU_SIZE_FROM_11 = 2652;
constexpr uint64_t PPU_SIZE_BEFORE_11 = 2649;
constexpr uint64_t PPU_BG_AT = 14, PPU_BG_SIZE = 11;
constexpr uint64_t PPU_CGRAM_AT = 64;  // versions 11 and 12; the fields from here on are 1 less before
constexpr uint64_t PPU_OAM_AT = 2003;
constexpr uint64_t PPU_MODE7_AT = 2573;

constexpr uint64_t FIL_SIZE_AT_LEAST = 0x2134;
constexpr uint64_t FIL_REGISTERS_AT = 0x2100;

enum Found : unsigned { FOUND_PPU = 1, FOUND_VRA = 2, FOUND_FIL = 4, FOUND_ALL = 7 };

uint16_t Big16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// The PPU block of `version`, read whole (a few KiB), into the scene.
bool TakePpuBlock(StateInput& input, uint64_t length, int version, SceneState* scene)
{
    const bool newer = version >= 11;
    if (length != (newer ? PPU_SIZE_FROM_11 : PPU_SIZE_BEFORE_11))
        return false;
    uint8_t block[PPU_SIZE_FROM_11];
    if (!input.Read(block, length))
        return false;
    const uint64_t later = newer ? 0 : 1;  // how far the fields from the colours on moved
    for (int n = 0; n < 4; ++n) {
        const uint8_t* bg = block + PPU_BG_AT + PPU_BG_SIZE * n;
        scene->bghofs[n] = Big16(bg + 2) & 0x3FF;
        scene->bgvofs[n] = Big16(bg + 4) & 0x3FF;
    }
    const uint8_t* colors = block + PPU_CGRAM_AT - later;
    for (int i = 0; i < SCENE_CGRAM_SIZE; i += 2) {
        scene->cgram[i] = colors[i + 1];
        scene->cgram[i + 1] = colors[i];
    }
    std::memcpy(scene->oam, block + PPU_OAM_AT - later, SCENE_OAM_SIZE);
    const uint8_t* mode7 = block + PPU_MODE7_AT - later;
    scene->m7a = static_cast<int16_t>(Big16(mode7));
    scene->m7b = static_cast<int16_t>(Big16(mode7 + 2));
    scene->m7c = static_cast<int16_t>(Big16(mode7 + 4));
    scene->m7d = static_cast<int16_t>(Big16(mode7 + 6));
    scene->m7x = Signed13(Big16(mode7 + 8));
    scene->m7y = Signed13(Big16(mode7 + 10));
    scene->m7hofs = Signed13(Big16(mode7 + 12));
    scene->m7vofs = Signed13(Big16(mode7 + 14));
    return true;
}

// The registers written once, out of FIL's copy of the I/O page.
bool TakeFillBlock(StateInput& input, uint64_t length, SceneState* scene)
{
    uint8_t io[0x34];
    if (length < FIL_SIZE_AT_LEAST || !input.Skip(FIL_REGISTERS_AT) || !input.Read(io, sizeof io) ||
        !input.Skip(length - FIL_REGISTERS_AT - sizeof io))
        return false;
    scene->inidisp = io[0x00];
    scene->obsel = io[0x01];
    scene->bgmode = io[0x05];
    std::memcpy(scene->bgsc, io + 0x07, 4);
    std::memcpy(scene->bgnba, io + 0x0B, 2);
    scene->m7sel = io[0x1A];
    scene->tm = io[0x2C];
    scene->ts = io[0x2D];
    scene->setini = io[0x33];
    return true;
}

}  // namespace

bool ReadSnes9xScene(StateInput& input, SceneState* scene)
{
    const int version = ReadSnes9xVersion(input);
    if (version < OLDEST_VERSION || version > NEWEST_VERSION)
        return false;
    unsigned found = 0;
    char name[3];
    uint64_t length = 0;
    while (found != FOUND_ALL && NextSnes9xBlock(input, name, &length)) {
        bool read = true;
        if (std::memcmp(name, "PPU", 3) == 0 && !(found & FOUND_PPU)) {
            read = TakePpuBlock(input, length, version, scene);
            found |= FOUND_PPU;
        } else if (std::memcmp(name, "VRA", 3) == 0 && !(found & FOUND_VRA)) {
            read = length == SCENE_VRAM_SIZE && input.Read(scene->vram, SCENE_VRAM_SIZE);
            found |= FOUND_VRA;
        } else if (std::memcmp(name, "FIL", 3) == 0 && !(found & FOUND_FIL)) {
            read = TakeFillBlock(input, length, scene);
            found |= FOUND_FIL;
        } else {
            read = input.Skip(length);
        }
        if (!read)
            return false;
    }
    return found == FOUND_ALL;
}
