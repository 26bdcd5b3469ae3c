// Scenes out of save states: Mednafen states of both SNES modules and
// Snes9x snapshots of versions 6 to 12, gzip'd or plain, told apart by
// their first bytes (not their names). Every reader takes its layout as
// measured on genuine states and refuses one that is not it, rather than
// guess; a state that keeps only a palette a reader does know is still read
// for its colours by Load Pal (editor/palettes/).
//
// The limits are the palette readers': no request past 64 MiB of a state,
// a few tens of KiB held besides the scene.
//
// Implemented in editor/scenes/scene_file.cpp (opening and telling the kinds
// apart), mednafen_scene.cpp and snes9x_scene.cpp.
#pragma once
#include <cstdio>

#include "editor/savestates/state_input.h"
#include "editor/scenes/scene_state.h"

enum SceneReadResult {
    SCENE_READ_OK,         // the scene holds the state's
    SCENE_READ_NOT_FOUND,  // the file cannot be opened (or is a folder): "File not found."
    SCENE_READ_INVALID,    // no layout the readers know: "Invalid state file."
};

constexpr char SCENE_NOT_FOUND_TEXT[] = "File not found.";
constexpr char SCENE_INVALID_TEXT[] = "Invalid state file.";

// The state at `path` into `scene`; on anything but SCENE_READ_OK the scene
// is left partly written and must not be shown.
SceneReadResult ReadSceneFile(const char* path, SceneState* scene);

// What to say for a result that is not SCENE_READ_OK.
const char* SceneReadText(SceneReadResult result);

// Each kind on an open state, read front to back from where it stands.
bool ReadMednafenScene(StateInput& input, SceneState* scene);
bool ReadSnes9xScene(StateInput& input, SceneState* scene);
