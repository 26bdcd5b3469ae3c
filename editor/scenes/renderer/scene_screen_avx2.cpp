// The screen on the 32-byte path (scene_screens.h): each row's layers as
// planes (scene_planes.h), the backgrounds' from their bands, drawn again
// only when the row reaches a new line of tiles, put together 32 pixels at
// a time straight into the picture; the depths of a background's colours
// drawn alone are worked out there.
//
// The functions here are compiled for AVX2, and run only once the
// processor said it has it.
#include "editor/scenes/renderer/scene_planes.h"
#include "editor/scenes/renderer/scene_screens.h"

#if KELP_X86_VECTORS

#include <immintrin.h>

#include <cstring>

KELP_BEGIN_AVX2

#include "editor/scenes/renderer/vector_bytes.h"

namespace {

using Bytes = uint8_t __attribute__((vector_size(32)));
constexpr int STEP = sizeof(Bytes);

// What tells the depths of a background's colours drawn alone
// (scene_planes.h): the depth of a tile with the priority bit clear and of
// one with it set, and the bits of a colour's index in its palette row, in
// every byte.
struct ColorDepths {
    Bytes low, high, index;
};

// The depths of 32 colours drawn alone: PLANE_CLEAR where the index is 0.
[[gnu::always_inline]] inline Bytes DepthsOfColors(Bytes colors, const ColorDepths& by)
{
    // Bit 7 of each colour picks the high priority's depth.
    const Bytes shown = reinterpret_cast<Bytes>(_mm256_blendv_epi8(
        reinterpret_cast<__m256i>(by.low), reinterpret_cast<__m256i>(by.high), reinterpret_cast<__m256i>(colors)));
    return shown | reinterpret_cast<Bytes>((colors & by.index) == 0);
}

// Keeps the front of a layer's 32 pixels and the front so far: the smaller
// depth and its colour. (Two depths are equal only where both show
// nothing, whose colour the end of the row sets.)
[[gnu::always_inline]] inline void KeepFront(Bytes layerColor, Bytes layerDepth, Bytes& color, Bytes& depth)
{
    // Both hidden from the compiler, which would otherwise test the two
    // depths again in two steps rather than compare the smaller with one in
    // one.
    asm("" : "+x"(layerDepth));
    Bytes front = layerDepth < depth ? layerDepth : depth;
    asm("" : "+x"(front));
    color = front == layerDepth ? layerColor : color;
    depth = front;
}

// The front pixels of FULL backgrounds that show across the screen and of
// the sprites' row where it shows: the smallest depth and its colour; where
// every depth is PLANE_CLEAR the backdrop's colour 0. The backgrounds' rows
// are colours alone, told apart `by` their depths, but for the first when
// FIRST_PLANES (8 bits a pixel, or mode 7), whose depths are `firstDepths`.
template <int FULL, bool FIRST_PLANES>
void ComposeRowOf(const uint8_t* const* fullColors, const uint8_t* firstDepths, const ColorDepths* by,
                  const PlaneRow& sprites, uint8_t* colors, uint8_t* depths)
{
    // Held apart: as far as the compiler knows, the picture's stores could
    // change what the arguments point at.
    // (The depths' vectors a field at a time: copied whole, the record
    // would go through stores their loads wait on.)
    constexpr int ROWS = FULL > 0 ? FULL : 1;
    const uint8_t* rowColors[ROWS];
    ColorDepths rowDepths[ROWS];
    for (int i = 0; i < FULL; ++i) {
        rowColors[i] = fullColors[i];
        rowDepths[i].low = by[i].low;
        rowDepths[i].high = by[i].high;
        rowDepths[i].index = by[i].index;
    }
    const uint8_t* const planeDepths = firstDepths;
    const PlaneRow part = sprites;
    for (int x = 0; x < SCENE_WIDTH; x += STEP) {
        Bytes color = {}, depth = Bytes{} + PLANE_CLEAR;
        if constexpr (FULL > 0) {
            color = LoadVector<Bytes>(rowColors[0] + x);
            depth = FIRST_PLANES ? LoadVector<Bytes>(planeDepths + x) : DepthsOfColors(color, rowDepths[0]);
        }
        // A fixed few rows: unrolled, their pointers stay in registers.
#pragma GCC unroll 4
        for (int i = 1; i < FULL; ++i) {
            Bytes layerColor = LoadVector<Bytes>(rowColors[i] + x);
            const Bytes layerDepth = DepthsOfColors(layerColor, rowDepths[i]);
            // The priority bit off (the first's colours take all 8 bits).
            if constexpr (FIRST_PLANES)
                layerColor &= 0x7F;
            KeepFront(layerColor, layerDepth, color, depth);
        }
        // The priority bits off, once for all the backgrounds (a sprite's
        // colours take bit 7).
        if constexpr (FULL > 0 && !FIRST_PLANES)
            color &= 0x7F;
        if (x >= part.first && x < part.end)
            KeepFront(LoadVector<Bytes>(part.colors + x), LoadVector<Bytes>(part.depths + x), color, depth);
        StoreVector(colors + x, depth == PLANE_CLEAR ? Bytes{} : color);
        StoreVector(depths + x, depth);
    }
}

using RowComposer = void (*)(const uint8_t* const*, const uint8_t*, const ColorDepths*, const PlaneRow&, uint8_t*,
                             uint8_t*);
constexpr RowComposer COMPOSE_ROW[2][5] = {
    {ComposeRowOf<0, false>, ComposeRowOf<1, false>, ComposeRowOf<2, false>, ComposeRowOf<3, false>,
     ComposeRowOf<4, false>},
    {ComposeRowOf<0, true>, ComposeRowOf<1, true>, ComposeRowOf<2, true>, ComposeRowOf<3, true>,
     ComposeRowOf<4, true>},
};

// A row of mode 7's keys as planes.
void SplitKeys(const uint16_t* keys, uint8_t* colors, uint8_t* depths)
{
    for (int x = 0; x < SCENE_WIDTH; ++x) {
        colors[x] = static_cast<uint8_t>(keys[x]);
        depths[x] = static_cast<uint8_t>(keys[x] >> 8);
    }
}

// Everything a row's layers are drawn into.
struct Planes {
    BackgroundBand bands[4];
    ObjectLayer objects;
    // Two rows of the sprites': each drawn a row before it is put together.
    alignas(64) uint8_t objectColors[2][OBJECT_PLANE_ROOM + SCENE_WIDTH + OBJECT_PLANE_ROOM];
    alignas(64) uint8_t objectDepths[2][OBJECT_PLANE_ROOM + SCENE_WIDTH + OBJECT_PLANE_ROOM];
    SceneRow mode7Keys;
    uint8_t mode7Colors[SCENE_WIDTH];
    uint8_t mode7Depths[SCENE_WIDTH];
};

// A background layer's rows: its setup, band and depths, and its row at
// the screen's row: the band drawn again when the row reaches another line
// of tiles (every 8 rows: the map's height is whole lines of tiles), and
// where the row's pixels start in it.
struct BackgroundRows {
    const BackgroundSetup* setup;
    const uint8_t* depth;
    BackgroundBand* band;
    uint32_t fine;
    const uint8_t* colors;
    const uint8_t* depths;

    void At(int row, const uint8_t** rowColors, const uint8_t** rowDepths)
    {
        const uint32_t line = uint32_t(row) + 1 + setup->vofs;
        if (row == 0 || line % 8 == 0) {
            const uint32_t y = BackgroundLineAt(*setup, line).y;
            DrawBandAvx2(*setup, y, depth, band);
            colors = band->colors[y & 7] + fine;
            depths = band->depths[y & 7] + fine;
        } else {
            colors += BAND_WIDTH;
            depths += BAND_WIDTH;
        }
        *rowColors = colors;
        *rowDepths = depths;
    }
};

}  // namespace

void DrawScreenInPlanesAvx2(const SceneState& scene, const ScreenSetup& setup, ScenePicture* picture)
{
    Planes planes;
    const bool objects = (setup.layers & SceneLayerBit(SCENE_OBJ)) != 0;
    if (objects)
        ObjectLayerOf(setup.objects, &planes.objects);
    // Clear until a sprite is drawn; the colours no sprite covers are read
    // but never taken.
    std::memset(planes.objectColors, 0, sizeof planes.objectColors);
    std::memset(planes.objectDepths, PLANE_CLEAR, sizeof planes.objectDepths);
    BackgroundRows backgrounds[4];
    ColorDepths colorDepths[4];
    int count = 0;
    for (int layer = SCENE_BG1; layer <= SCENE_BG4; ++layer)
        if (setup.layers & SceneLayerBit(layer)) {
            const BackgroundSetup& background = setup.backgrounds[layer];
            backgrounds[count] = {&background, setup.depth[layer], &planes.bands[count], background.hofs & 7,
                                  nullptr, nullptr};
            colorDepths[count] = {Bytes{} + setup.depth[layer][0], Bytes{} + setup.depth[layer][1],
                                  Bytes{} + BandIndexBits(background.bitsPerPixel)};
            ++count;
        }
    // Only BG1 comes with its depths: mode 7's, or of 8 bits a pixel (mode
    // 3's); every other background's colours stay below 128 and are drawn
    // alone (BandColorsAlone).
    const bool firstPlanes = count > 0 && (setup.mode7 || !BandColorsAlone(*backgrounds[0].setup));
    const RowComposer compose = COMPOSE_ROW[firstPlanes][count];
    // The sprites' row is drawn a row ahead of the one put together, so that
    // the composite reads stores long done rather than wait on them.
    PlaneRow sprites[2] = {};
    const auto drawSprites = [&](int row) {
        const int at = row & 1;
        DrawObjectRowAvx2(scene, setup.objects, row, setup.depth[SCENE_OBJ], &planes.objects,
                          planes.objectColors[at] + OBJECT_PLANE_ROOM, planes.objectDepths[at] + OBJECT_PLANE_ROOM,
                          &sprites[at]);
    };
    if (objects)
        drawSprites(0);
    for (int row = 0; row < SCENE_HEIGHT; ++row) {
        const uint8_t* colors[4];
        const uint8_t* depths[4] = {};
        for (int i = 0; i < count; ++i) {
            if (setup.mode7) {
                DrawMode7Row(scene, row, setup.depth[SCENE_BG1][0], planes.mode7Keys.Pixels());
                SplitKeys(planes.mode7Keys.Pixels(), planes.mode7Colors, planes.mode7Depths);
                colors[i] = planes.mode7Colors;
                depths[i] = planes.mode7Depths;
            } else {
                backgrounds[i].At(row, &colors[i], &depths[i]);
            }
        }
        if (objects && row + 1 < SCENE_HEIGHT)
            drawSprites(row + 1);
        const int at = row & 1;
        compose(colors, depths[0], colorDepths, sprites[at], picture->colors[row], picture->depths[row]);
        if (objects)
            ClearObjectRowAvx2(sprites[at], planes.objectDepths[at] + OBJECT_PLANE_ROOM);
    }
}

KELP_END_AVX2

#endif
