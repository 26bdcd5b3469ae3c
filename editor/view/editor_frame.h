// The main view: one frame of the editor. Each call builds the whole picture
// in Screen from nothing (tiles, status lines, EDIT button, edit grid,
// palette, swatches, menu bar, selection, pointer), handles one round of
// mouse input, shows the picture and runs the keyboard step. There is no
// state of its own beyond the editor's globals.
// Implemented in editor/view/editor_frame.cpp; the keyboard step is
// editor/view/editor_keys.h, the mouse commands editor/editing/tile_editing.h and
// editor/view/menu_bar.h.
#pragma once
#include <cstdint>

// Draws, handles the mouse, shows the frame; returns EditorKeys(): 1 to go
// on, 0 to end the program. Called only by the main loop. It also brings
// the window's title up to date (editor/view/window_title.h).
int EditorFrame();

// Steps 1 and 2 of the frame: the cleared screen, the format's page and the
// fixed parts of the view (status lines, button, edit grid, palette,
// swatches, menu bar with its hover and icons). For the frame and the
// benchmarks.
void DrawEditorView();
// The fixed parts beside the tile area and the status lines: button, edit
// grid, palette, swatches, menu bar. For views that show something else in
// the tile area (the map view, editor/scenes/map_view.h).
void DrawViewControls();

// The view as the frame has drawn it when it handles the mouse: DrawEditorView,
// the selection frame and the palette highlight, no pointer. What a dialog
// opened by the keyboard step (the question at quit) keeps behind it.
void DrawViewUnderPointer();
