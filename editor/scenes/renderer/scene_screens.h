// The screen draws, one for each vector path (platform/vector_paths.h), all
// giving exactly the same picture:
//   portable, sse2  each layer's row as keys (scene_layers.h) by its unit's
//                   row routine, and the front key of each pixel kept: the
//                   reference (scene_screen.cpp)
//   avx2            each layer's rows as planes of colours and depths (a
//                   background's colours alone where they tell its depths),
//                   tiles drawn a line at a time, four at once, and the planes
//                   put together 32 pixels at a time (scene_screen_avx2.cpp,
//                   scene_planes.h)
// RenderScene works out what they draw from, once a picture, and takes the
// draw of the path in use.
#pragma once
#include <cstdint>

#include "editor/scenes/renderer/scene_layers.h"
#include "platform/vector_paths.h"

struct ScreenSetup {
    unsigned layers;                     // the layers drawn (the mode has them all)
    bool mode7;                          // BG1 is mode 7's plane
    uint8_t depth[SCENE_LAYERS][4];      // each layer's depth for each priority
    BackgroundSetup backgrounds[4];      // those of the layers drawn
    ObjectShape objects[SCENE_OBJECTS];  // when the sprites are drawn
};

// Draws the screen into the picture's colours and depths.
using ScreenDraw = void (*)(const SceneState& scene, const ScreenSetup& setup, ScenePicture* picture);

void DrawScreenByRows(const SceneState& scene, const ScreenSetup& setup, ScenePicture* picture);
#if KELP_X86_VECTORS
void DrawScreenInPlanesAvx2(const SceneState& scene, const ScreenSetup& setup, ScenePicture* picture);
#endif

