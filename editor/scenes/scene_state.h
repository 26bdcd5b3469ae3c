// A scene: what the console shows, as a save state keeps it. The video
// memory, the sprite table and the colour memory whole, and the PPU
// registers the renderer reads, each as the byte or word the program wrote
// to it (whatever form an emulator keeps it in, the readers give it back in
// this one), so the renderer reads one plain record as the PPU reads its
// registers.
//
//   VRAM   64 KiB: word n at bytes 2n (low) and 2n + 1 (high)
//   OAM    544 bytes: 128 sprites of 4 bytes (x, y, tile, vhoopppN), then
//          the high table, 2 bits a sprite (bit 0: x bit 8, bit 1: large)
//   CGRAM  256 little-endian colour words (bits 0-4 red, 5-9 green, 10-14 blue)
//
//   INIDISP $2100  bit 7 forced blank, bits 0-3 brightness
//   OBSEL   $2101  bits 5-7 sizes, 3-4 second table's distance, 0-2 base
//   BGMODE  $2105  bits 0-2 mode, 3 BG3 priority (mode 1), 4-7 16 x 16 tiles
//   BGnSC   $2107-$210A  bits 2-7 map base (1 KiW units), 0-1 map size
//   BG12NBA, BG34NBA $210B/$210C  a nibble a layer: tile base (4 KiW units)
//   BGnHOFS/VOFS  $210D-$2114  10 bits each
//   M7SEL   $211A  bits 6-7 outside the plane, 1 vertical, 0 horizontal flip
//   M7A-D   $211B-$211E  8.8 fixed point;  M7X/Y $211F/$2120, M7HOFS/VOFS
//                  $210D/$210E as mode 7 takes them: 13 bits, signed
//   TM, TS  $212C/$212D  bits 0-4: BG1-4 and sprites on the main/sub screen
//   SETINI  $2133  bit 6 EXTBG, 3 pseudo-hires, 2 overscan, 1 OBJ interlace,
//                  0 interlace
#pragma once
#include <cstdint>

constexpr int SCENE_VRAM_SIZE = 0x10000;
constexpr int SCENE_OAM_SIZE = 544;
constexpr int SCENE_OAM_LOW_SIZE = 512;
constexpr int SCENE_CGRAM_SIZE = 512;

struct SceneState {
    uint8_t vram[SCENE_VRAM_SIZE];
    uint8_t oam[SCENE_OAM_SIZE];
    uint8_t cgram[SCENE_CGRAM_SIZE];
    uint8_t inidisp;
    uint8_t obsel;
    uint8_t bgmode;
    uint8_t bgsc[4];
    uint8_t bgnba[2];
    uint16_t bghofs[4];
    uint16_t bgvofs[4];
    uint8_t m7sel;
    int16_t m7a, m7b, m7c, m7d;
    int16_t m7x, m7y;
    int16_t m7hofs, m7vofs;
    uint8_t tm;
    uint8_t ts;
    uint8_t setini;
};

// A 13-bit register value (as mode 7 keeps its centre and offsets) with its
// sign carried into the upper bits.
constexpr int16_t Signed13(uint16_t value)
{
    return static_cast<int16_t>(((value & 0x1FFF) ^ 0x1000) - 0x1000);
}

// CGRAM entry `index` as its colour word.
inline uint16_t SceneColorWord(const SceneState& scene, int index)
{
    return static_cast<uint16_t>(scene.cgram[2 * index] | scene.cgram[2 * index + 1] << 8);
}

// A colour word as 0x00RRGGBB, each five-bit component widened to eight
// bits by repeating its top bits ((c << 3) | (c >> 2): 31 becomes 255).
constexpr uint32_t WidenedColor(uint16_t word)
{
    const auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
    return widen(word & 0x1F) << 16 | widen(word >> 5 & 0x1F) << 8 | widen(word >> 10 & 0x1F);
}
