// The menu's palette commands: Load Pal reads a palette file into
// EditorPalette and shows it; Save Pal writes EditorPalette in one of four
// types. Both choose the file in the library's file dialog; a failure shows
// a message box and leaves the palette and the files as they were. The
// reading and writing themselves are editor/palettes/palette_files.h.
//
// Implemented in editor/palettes/load_palette.cpp and
// editor/palettes/save_palette.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/gui/window.h"

constexpr char LOAD_PALETTE_TITLE[] = "Load Palette";
constexpr char LOAD_PALETTE_FILTER[] = "*.pal;*.cg;*.zst;*.zs1;*.zs2;*.zs3;*.zs4;*.zs5;*.zs6;*.zs7;*.zs8;*.zs9";
constexpr char SAVE_PALETTE_TITLE[] = "Save Palette";
constexpr char SAVE_PALETTE_FILTER[] = "*.pal;*.cg";

// Where the file dialog of both commands opens, and its size.
constexpr int32_t PALETTE_DIALOG_X = 20;
constexpr int32_t PALETTE_DIALOG_Y = 20;
constexpr int32_t PALETTE_DIALOG_WIDTH = 200;
constexpr int32_t PALETTE_DIALOG_HEIGHT = 150;

// The file dialog run over the main view, the keys typed before it dropped;
// the chosen path into `path`. True when a file was chosen (OK).
bool ChoosePaletteFile(const char* title, const char* filter, char* path, size_t pathSize);

// Reads the chosen file (ReadChosenPalette); a name with none of the
// palette endings reads nothing. Unless it failed: PaletteRotation back to
// 0, EditorPalette loaded into the display, the pointer's and the GUI's
// colours chosen anew.
void LoadPaletteCommand();

// Asks "Overwrite?" when the chosen file exists (No keeps it), then the type
// (ChooseSaveType), and writes EditorPalette, rotation and all; neither the
// palette nor the screen changes. OK without a name saves nothing.
void SavePaletteCommand();

// The "Save as type.." dialog: the four types in a list, the first
// selected, "Ok" and "Cancel". 1-4 for the type chosen; -1 for Cancel, 0
// when the program was asked to end.
int32_t ChooseSaveType();
constexpr int32_t SAVE_TYPE_LIST_ID = 200;
constexpr int32_t SAVE_TYPE_CANCELLED = -1;

// Ok ends the dialog with the list's selection + 1 (1 without the list),
// Cancel with -1; every message then goes to WindowHandler.
int32_t SaveTypeDialogProc(Window* window, int32_t message, WindowValue value);
