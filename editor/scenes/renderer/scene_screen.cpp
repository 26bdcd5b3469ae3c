// The screen: at each pixel the front layer that shows a colour, in the
// mode's order of priority (front first; O0-O3 the sprites' priorities,
// 1H/1L BG1 with its tiles' priority bit set/clear):
//   mode 0   O3 1H 2H O2 1L 2L O1 3H 4H O0 3L 4L
//   mode 1   O3 1H 2H O2 1L 2L O1 3H O0 3L, and with BGMODE bit 3 BG3's
//            high tiles before everything: 3H O3 1H 2H O2 1L 2L O1 O0 3L
//   mode 3   O3 1H O2 2H O1 1L O0 2L
//   mode 7   O3 O2 O1 BG1 O0
// RenderScene works out each layer's depths and setup, then takes the
// screen draw of the vector path in use (scene_screens.h); the reference
// draw, a row of keys a layer and the front key of each pixel, is here.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "editor/scenes/renderer/scene_keys.h"
#include "editor/scenes/renderer/scene_screens.h"

namespace {

struct Place {
    int layer;
    int priority;
};
struct PriorityOrder {
    int count;
    Place places[12];
};

constexpr PriorityOrder MODE0_ORDER = {12, {{4, 3}, {0, 1}, {1, 1}, {4, 2}, {0, 0}, {1, 0}, {4, 1}, {2, 1}, {3, 1},
                                            {4, 0}, {2, 0}, {3, 0}}};
constexpr PriorityOrder MODE1_ORDER = {10, {{4, 3}, {0, 1}, {1, 1}, {4, 2}, {0, 0}, {1, 0}, {4, 1}, {2, 1}, {4, 0},
                                            {2, 0}}};
constexpr PriorityOrder MODE1_BG3_FIRST = {10, {{2, 1}, {4, 3}, {0, 1}, {1, 1}, {4, 2}, {0, 0}, {1, 0}, {4, 1},
                                                {4, 0}, {2, 0}}};
constexpr PriorityOrder MODE3_ORDER = {8, {{4, 3}, {0, 1}, {4, 2}, {1, 1}, {4, 1}, {0, 0}, {4, 0}, {1, 0}}};
constexpr PriorityOrder MODE7_ORDER = {5, {{4, 3}, {4, 2}, {4, 1}, {0, 0}, {4, 0}}};

// Which modes are drawn, and their layers (BG1 ... BG4, OBJ as bits).
constexpr unsigned MODE_LAYERS[8] = {0x1F, 0x17, 0, 0x13, 0, 0, 0, 0x11};

// The screen draw of each vector path.
#if KELP_X86_VECTORS
constexpr ScreenDraw SCREEN_DRAWS[VECTOR_PATHS] = {DrawScreenByRows, DrawScreenByRows, DrawScreenInPlanesAvx2};
#else
// Only the portable path is ever in use here.
constexpr ScreenDraw SCREEN_DRAWS[VECTOR_PATHS] = {DrawScreenByRows, DrawScreenByRows, DrawScreenByRows};
#endif

const PriorityOrder& OrderOf(const SceneState& scene)
{
    switch (SceneMode(scene)) {
    case 0:
        return MODE0_ORDER;
    case 1:
        return scene.bgmode & 8 ? MODE1_BG3_FIRST : MODE1_ORDER;
    case 3:
        return MODE3_ORDER;
    default:
        return MODE7_ORDER;
    }
}

// Each layer's depth for each priority into the setup; the layer of each
// depth into the picture.
void DepthsOf(const PriorityOrder& order, ScreenSetup* setup, ScenePicture* picture)
{
    std::fill(std::begin(picture->layerAt), std::end(picture->layerAt), uint8_t(SCENE_BACKDROP));
    for (int depth = 0; depth < order.count; ++depth) {
        const Place& place = order.places[depth];
        setup->depth[place.layer][place.priority] = static_cast<uint8_t>(depth);
        picture->layerAt[depth] = static_cast<uint8_t>(place.layer);
    }
}

void DrawLayerRow(const SceneState& scene, const ScreenSetup& setup, int layer, int row, uint16_t* keys)
{
    if (layer == SCENE_OBJ)
        DrawObjectRow(scene, setup.objects, row, setup.depth[SCENE_OBJ], keys);
    else if (setup.mode7)
        DrawMode7Row(scene, row, setup.depth[SCENE_BG1][0], keys);
    else
        DrawBackgroundRow(setup.backgrounds[layer], row, setup.depth[layer], keys);
}

void ShowBlank(ScenePicture* picture)
{
    std::fill(&picture->colors[0][0], &picture->colors[0][0] + SCENE_WIDTH * SCENE_HEIGHT, uint8_t(0));
    std::fill(&picture->depths[0][0], &picture->depths[0][0] + SCENE_WIDTH * SCENE_HEIGHT, uint8_t(0xFF));
    std::fill(std::begin(picture->layerAt), std::end(picture->layerAt), uint8_t(SCENE_BACKDROP));
    picture->blanked = true;
}

}  // namespace

const char* SceneLayerName(int layer)
{
    static constexpr const char* NAMES[] = {"BG1", "BG2", "BG3", "BG4", "OBJ", "backdrop"};
    return layer >= 0 && layer <= SCENE_BACKDROP ? NAMES[layer] : "?";
}

bool SceneModeShown(const SceneState& scene)
{
    return MODE_LAYERS[SceneMode(scene)] != 0;
}

unsigned SceneModeLayers(const SceneState& scene)
{
    return MODE_LAYERS[SceneMode(scene)];
}

SceneModeText SceneModeRefusal(const SceneState& scene)
{
    SceneModeText refusal;
    std::snprintf(refusal.text, sizeof refusal.text, "Mode %d is not shown.", SceneMode(scene));
    return refusal;
}

void DrawScreenByRows(const SceneState& scene, const ScreenSetup& setup, ScenePicture* picture)
{
    SceneRow rows[SCENE_LAYERS];
    uint16_t front[SCENE_WIDTH];
    for (int row = 0; row < SCENE_HEIGHT; ++row) {
        std::fill(std::begin(front), std::end(front), SCENE_CLEAR);
        for (int layer = 0; layer < SCENE_LAYERS; ++layer) {
            if (!(setup.layers & SceneLayerBit(layer)))
                continue;
            uint16_t* keys = rows[layer].Pixels();
            DrawLayerRow(scene, setup, layer, row, keys);
            KeepFrontKeys(front, keys, SCENE_WIDTH);
        }
        // The backdrop's key, SCENE_CLEAR, gives colour 0 and depth 0xFF.
        for (int x = 0; x < SCENE_WIDTH; ++x) {
            picture->colors[row][x] = static_cast<uint8_t>(front[x]);
            picture->depths[row][x] = static_cast<uint8_t>(front[x] >> 8);
        }
    }
}

SceneRenderResult RenderScene(const SceneState& scene, unsigned layers, ScenePicture* picture)
{
    if (!SceneModeShown(scene))
        return SCENE_MODE_NOT_SHOWN;
    if (scene.inidisp & 0x80) {
        ShowBlank(picture);
        return SCENE_RENDERED;
    }
    picture->blanked = false;
    ScreenSetup setup{};
    DepthsOf(OrderOf(scene), &setup, picture);
    setup.layers = layers & SceneModeLayers(scene);
    setup.mode7 = SceneMode(scene) == 7;
    for (int layer = SCENE_BG1; layer <= SCENE_BG4; ++layer)
        if (setup.layers & SceneLayerBit(layer))
            BackgroundFromScene(scene, layer, &setup.backgrounds[layer]);
    if (setup.layers & SceneLayerBit(SCENE_OBJ))
        ObjectsAt(scene, setup.objects);
    SCREEN_DRAWS[VectorPathInUse()](scene, setup, picture);
    return SCENE_RENDERED;
}
