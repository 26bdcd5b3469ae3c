#include "editor/scenes/tile_search.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int SLOT_2BPP = 2, SLOT_4BPP = 3, SLOT_8BPP = 4, SLOT_MODE7 = 5;
constexpr uint32_t VRAM_WORDS = SCENE_VRAM_SIZE / 2;
constexpr int MODE7_TILE_WORDS = 64;

// The tile `steps` tiles on from `tile` in VRAM (words wrap at its end).
SceneTile NeighbourTile(const SceneTile& tile, int steps, int tileBytes)
{
    SceneTile neighbour = tile;
    const int words = tile.mode7 ? MODE7_TILE_WORDS : tileBytes / 2;
    neighbour.vramWord = static_cast<uint32_t>(int64_t(tile.vramWord) + int64_t(steps) * words) % VRAM_WORDS;
    return neighbour;
}

bool RomHolds(const uint8_t* rom, size_t romSize, int64_t at, const uint8_t* bytes, int count)
{
    return at >= 0 && uint64_t(at) + uint64_t(count) <= romSize && std::memcmp(rom + at, bytes, size_t(count)) == 0;
}

// How many neighbouring tiles, running out from the place each way, the
// ROM holds beside it as VRAM does.
int AgreeingNeighbours(const SceneState& scene, const SceneTile& tile, const uint8_t* rom, size_t romSize,
                       uint32_t offset, int count)
{
    int agreeing = 0;
    for (int side : {-1, 1}) {
        for (int step = 1; step <= TILE_NEIGHBOURS; ++step) {
            uint8_t bytes[64];
            SceneTileBytes(scene, NeighbourTile(tile, side * step, count), bytes);
            if (!RomHolds(rom, romSize, int64_t(offset) + int64_t(side) * step * count, bytes, count))
                break;
            ++agreeing;
        }
    }
    return agreeing;
}

// Whether place `a` ranks before place `b`.
bool Better(const TilePlace& a, const TilePlace& b, int count)
{
    if (a.agreeing != b.agreeing)
        return a.agreeing > b.agreeing;
    const bool alignedA = a.offset % uint32_t(count) == 0, alignedB = b.offset % uint32_t(count) == 0;
    if (alignedA != alignedB)
        return alignedA;
    return a.offset < b.offset;
}

// Keeps `place` among the best, in order, when it ranks high enough.
void Keep(TileSearch* search, const TilePlace& place, int count)
{
    const auto better = [count](const TilePlace& a, const TilePlace& b) { return Better(a, b, count); };
    TilePlace* end = search->places + search->kept;
    TilePlace* at = std::upper_bound(search->places, end, place, better);
    if (at == search->places + TILE_PLACES_KEPT)
        return;
    if (search->kept < TILE_PLACES_KEPT) {
        ++search->kept;
        ++end;
    }
    std::move_backward(at, end - 1, end);
    *at = place;
}

}  // namespace

int SceneTileBytes(const SceneState& scene, const SceneTile& tile, uint8_t bytes[64])
{
    if (tile.mode7) {
        // One pixel in the high byte of each of the tile's 64 words.
        for (int i = 0; i < 64; ++i)
            bytes[i] = scene.vram[2 * ((tile.vramWord + uint32_t(i)) % VRAM_WORDS) + 1];
        return 64;
    }
    const int count = 8 * tile.bitsPerPixel;
    for (int i = 0; i < count; ++i)
        bytes[i] = scene.vram[(2 * tile.vramWord + uint32_t(i)) % SCENE_VRAM_SIZE];
    return count;
}

int SceneTileFormatSlot(const SceneTile& tile)
{
    if (tile.mode7)
        return SLOT_MODE7;
    return tile.bitsPerPixel == 2 ? SLOT_2BPP : tile.bitsPerPixel == 4 ? SLOT_4BPP : SLOT_8BPP;
}

void FindSceneTile(const SceneState& scene, const SceneTile& tile, const uint8_t* rom, size_t romSize,
                   TileSearch* search)
{
    search->formatSlot = SceneTileFormatSlot(tile);
    search->found = 0;
    search->kept = 0;
    uint8_t bytes[64];
    const int count = SceneTileBytes(scene, tile, bytes);
    const uint8_t* from = rom;
    const uint8_t* end = rom + romSize;
    while (size_t(end - from) >= size_t(count)) {
        const void* match = memmem(from, size_t(end - from), bytes, size_t(count));
        if (!match)
            break;
        const auto offset = static_cast<uint32_t>(static_cast<const uint8_t*>(match) - rom);
        const int agreeing = search->found < TILE_PLACES_RANKED
                                 ? AgreeingNeighbours(scene, tile, rom, romSize, offset, count)
                                 : 0;
        ++search->found;
        Keep(search, {offset, agreeing}, count);
        from = static_cast<const uint8_t*>(match) + 1;
    }
}
