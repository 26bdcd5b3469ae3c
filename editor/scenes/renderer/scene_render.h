// The scene renderer: the screen a scene shows, 256 x 224, as the CGRAM
// index of each pixel, drawn as the console draws it: BG1-4 in modes 0, 1
// and 3 (2, 4 and 8 bits a pixel, 8 x 8 and 16 x 16 tiles, maps of 32 x 32
// to 64 x 64 entries, scroll, flips, palette rows, priority bits), mode 7
// (the matrix, its centre, scroll, M7SEL's flips and outside-area rules),
// the sprites (OBSEL's sizes and tables, the high table, flips, palettes
// 8-15, priorities, the lower index in front), put together in the mode's
// order of priority; where no layer shows, the backdrop, colour 0. Forced
// blank shows black. Colour maths, windows, mosaic, hires, interlace and
// brightness below 15 are not drawn: the layers show as if they were off.
//
// Screen row r shows scanline r + 1 (the first line is never shown); a
// sprite's OAM Y is its first screen row.
//
// One file a unit, each reading the registers it needs from SceneState:
// editor/scenes/renderer/background_layer.cpp, object_layer.cpp, mode7_layer.cpp;
// scene_screen.cpp puts them together, scene_pixel.cpp tells what tile a
// pixel shows.
#pragma once
#include <cstdint>

#include "editor/scenes/scene_state.h"

constexpr int SCENE_WIDTH = 256;
constexpr int SCENE_HEIGHT = 224;

enum SceneLayer {
    SCENE_BG1,
    SCENE_BG2,
    SCENE_BG3,
    SCENE_BG4,
    SCENE_OBJ,
    SCENE_BACKDROP,  // no layer: colour 0 shows
};
constexpr int SCENE_LAYERS = 5;  // BG1-4 and the sprites

// A set of layers, one bit each as TM has them: bit 0 BG1 ... bit 4 OBJ.
constexpr unsigned SceneLayerBit(int layer)
{
    return 1u << layer;
}
constexpr unsigned SCENE_ALL_LAYERS = 0x1F;

// "BG1" ... "OBJ", "backdrop".
const char* SceneLayerName(int layer);

struct ScenePicture {
    uint8_t colors[SCENE_HEIGHT][SCENE_WIDTH];  // the CGRAM index shown
    // Where each pixel came from: its place in the mode's order of
    // priority (0 in front; 0xFF the backdrop), and the layer at each place.
    uint8_t depths[SCENE_HEIGHT][SCENE_WIDTH];
    uint8_t layerAt[256];
    bool blanked;  // forced blank: nothing shows, the screen is black
};

// The SceneLayer that pixel (x, y) of the picture came from.
inline int SceneLayerAt(const ScenePicture& picture, int x, int y)
{
    return picture.layerAt[picture.depths[y][x]];
}

enum SceneRenderResult {
    SCENE_RENDERED,
    SCENE_MODE_NOT_SHOWN,  // a mode the renderer does not draw (2, 4, 5, 6)
};

// The screen of `scene` with the layers of `layers` (those TM leaves off
// are drawn too, if asked for) into `picture`. SCENE_MODE_NOT_SHOWN leaves
// the picture as it was.
SceneRenderResult RenderScene(const SceneState& scene, unsigned layers, ScenePicture* picture);

// The BG mode, BGMODE's bits 0-2.
inline int SceneMode(const SceneState& scene)
{
    return scene.bgmode & 7;
}
// Whether the renderer draws the scene's mode.
bool SceneModeShown(const SceneState& scene);
// "Mode 5 is not shown." for the scene's mode.
struct SceneModeText {
    char text[32];
};
SceneModeText SceneModeRefusal(const SceneState& scene);
// The layers the scene's mode has (bit 4, the sprites, always).
unsigned SceneModeLayers(const SceneState& scene);

// What one pixel of a layer shows: the 8 x 8 tile there and how.
struct SceneTile {
    int layer;          // SCENE_BG1 ... SCENE_OBJ
    int tile;           // the 8 x 8 tile's number: as the map, OAM or the mode 7 map names it
    uint32_t vramWord;  // where its bytes start in VRAM
    int bitsPerPixel;   // 2, 4 or 8
    bool mode7;         // one byte a pixel in the high bytes of 64 words (kelp's MODE7)
    int paletteRow;     // as the map or OAM gives it (0 for 8 bits a pixel and mode 7)
    int colorBase;      // the CGRAM index of its colour 0
    bool hflip, vflip;
    int sprite;         // OAM index, for OBJ; else -1
    bool opaque;        // the pixel shows a colour of the tile (not colour 0)
    int left, top;      // the tile's top-left pixel on the screen (mode 7, whose
                        // tiles turn and scale: the 8 x 8 square around the pixel)
};

// The tile that layer `layer` shows at screen pixel (x, y): for a
// background always one; for the sprites the front one covering the pixel
// with a colour there (or, when none has one, the front one covering it).
// False when the layer has no tile there (no sprite, a layer the mode has
// not), or (x, y) is off the screen.
bool DescribeScenePixel(const SceneState& scene, int layer, int x, int y, SceneTile* tile);
