// The scene view: key S in the main view. "Load State" chooses a save state
// in the file dialog (Load Pal's save-state patterns); its screen then shows
// at its own size, as far down as the screen allows, with a status line:
// the layers shown and the pixel under the pointer (layer, tile, palette
// row, flips).
//
//   Up, Down     scroll the picture a row (held: every frame)
//   1 to 5       BG1, BG2, BG3, BG4, the sprites on or off
//   click        selects the tile under the pointer (a frame marks it)
//   Enter        finds the selected tile in the ROM: the main view shows the
//                best place, in the tile's format, the state's colours loaded
//                as the palette, rotated to the tile's row where the format
//                allows it (2BPP, 4BPP), and that tile picked into the edit
//                grid. "Tile not found in the ROM." when it is nowhere; the
//                scene stays
//   Esc          back to the main view with nothing changed
//
// A state that cannot be read or whose mode is not drawn shows a message
// box, and the main view goes on as it was.
//
// Implemented in editor/scenes/scene_view.cpp; its help page in
// editor/scenes/scene_help.cpp.
#pragma once

// The whole of key S.
void SceneCommand();

constexpr char LOAD_STATE_TITLE[] = "Load State";
constexpr char TILE_NOT_FOUND_TEXT[] = "Tile not found in the ROM.";

// The quick help's page of the scene view's keys.
extern const char SCENE_HELP_PAGE[];
