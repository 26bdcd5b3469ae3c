// What the scene commands do to a state, on bytes held in memory: read it
// as each emulator's, and for a scene read, draw it with every layer on
// each vector path the processor runs (each picture the portable one's), tell
// the tile under a few pixels and look for it in the bytes themselves as a
// ROM (their first few KiB: a ROM of the state's zeros has the tile at
// every offset, and ranking thousands of places would take the fuzzer's
// time for no new paths). Shared by the fuzz target and the test that
// replays its inputs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "editor/scenes/scene_readers.h"
#include "editor/scenes/renderer/scene_render.h"
#include "editor/scenes/tile_search.h"
#include "platform/vector_paths.h"

constexpr size_t ROM_SEARCHED = 4096;

// The scene drawn on every vector path the processor runs; a picture
// unlike the portable path's is a fault, and stops the program.
inline void RenderOnEveryPath(const SceneState& scene)
{
    const VectorPath chosen = VectorPathInUse();
    auto portable = std::make_unique<ScenePicture>();
    UseVectorPath(VECTOR_PATH_PORTABLE);
    RenderScene(scene, SCENE_ALL_LAYERS, portable.get());
    auto picture = std::make_unique<ScenePicture>();
    for (int path = VECTOR_PATH_PORTABLE + 1; path < VECTOR_PATHS; ++path) {
        if (!UseVectorPath(static_cast<VectorPath>(path)))
            continue;
        RenderScene(scene, SCENE_ALL_LAYERS, picture.get());
        if (std::memcmp(picture->colors, portable->colors, sizeof picture->colors) != 0 ||
            std::memcmp(picture->depths, portable->depths, sizeof picture->depths) != 0) {
            std::fprintf(stderr, "the %s path's picture is not the portable one's\n", VECTOR_PATH_NAMES[path]);
            std::abort();
        }
    }
    UseVectorPath(chosen);
}

// How many of the two readers took the bytes for a scene.
inline int ReadSceneBytes(const uint8_t* data, size_t size)
{
    int read = 0;
    auto scene = std::make_unique<SceneState>();
    for (bool snes9x : {true, false}) {
        // Opened for reading only: nothing writes through the cast.
        std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (!file)
            return read;
        StateInput input(file);
        const bool ok = snes9x ? ReadSnes9xScene(input, scene.get()) : ReadMednafenScene(input, scene.get());
        std::fclose(file);
        if (!ok || !SceneModeShown(*scene))
            continue;
        ++read;
        RenderOnEveryPath(*scene);
        auto search = std::make_unique<TileSearch>();
        for (int layer = SCENE_BG1; layer <= SCENE_OBJ; ++layer) {
            SceneTile tile;
            for (int at : {0, 97, 255})
                if (DescribeScenePixel(*scene, layer, at, at % SCENE_HEIGHT, &tile))
                    FindSceneTile(*scene, tile, data, size < ROM_SEARCHED ? size : ROM_SEARCHED, search.get());
        }
    }
    return read;
}
