// The state a scene command names, read and checked before anything is
// written: the scene, and the layers it is drawn with.
//
// Implemented in kelptiles/scenes/scene_input.cpp.
#pragma once
#include <memory>

#include "editor/scenes/renderer/scene_render.h"
#include "kelptiles/scenes/scene_options.h"

// The state at `path`, in a drawn mode: 0, or TILES_FAILED after saying
// why ("STATE: Invalid state file.", "STATE: Mode 5 is not shown.").
int ReadSceneInput(const char* path, std::unique_ptr<SceneState>* scene);

// A layer's name as the options take it (bg1 ... bg4, obj, any case): its
// SceneLayer, or -1.
int LayerNamed(const char* name, size_t length);

// The layers of a "--layers" list, each named once at most, into `layers`:
// 0, or TILES_MISUSE after saying which name is wrong.
int ReadLayerList(const SceneCommandLine& line, const char* list, unsigned* layers);
