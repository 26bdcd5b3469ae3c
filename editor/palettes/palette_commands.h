// The menu's palette commands: Load Pal reads a palette file into
// EditorPalette and shows it; Save Pal writes EditorPalette in one of six
// types. Both choose the file in the library's file dialog; a failure shows
// a message box and leaves the palette and the files as they were. The
// reading and writing themselves are editor/palettes/palette_files.h.
//
// Implemented in editor/palettes/load_palette.cpp and
// editor/palettes/save_palette.cpp.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "editor/palettes/palette_kinds.h"
#include "gfx/gui/window.h"

// Two lists of file dialog patterns as one: `first`, ";", `second`.
template <size_t FIRST, size_t SECOND>
constexpr std::array<char, FIRST + SECOND> JoinPatterns(const char (&first)[FIRST], const char (&second)[SECOND])
{
    std::array<char, FIRST + SECOND> joined{};
    for (size_t i = 0; i + 1 < FIRST; ++i)
        joined[i] = first[i];
    joined[FIRST - 1] = ';';
    for (size_t i = 0; i < SECOND; ++i)
        joined[FIRST + i] = second[i];
    return joined;
}

constexpr char LOAD_PALETTE_TITLE[] = "Load Palette";
// The ".pal", ".cg" and ZSNES save-state patterns first, then the save
// states and palettes of today's emulators and paint programs.
constexpr auto LOAD_PALETTE_PATTERNS = JoinPatterns(
    "*.pal;*.cg;*.zst;*.zs1;*.zs2;*.zs3;*.zs4;*.zs5;*.zs6;*.zs7;*.zs8;*.zs9", PALETTE_KINDS_FILTER);
constexpr const char* LOAD_PALETTE_FILTER = LOAD_PALETTE_PATTERNS.data();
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
// palette nor the screen changes. OK without a name saves nothing. A name
// without an ending gets the chosen type's (SaveTypeEnding), and the
// question comes after the type, for the file that name then names. A
// failure shows its message and the reason (editor/dialogs/save_failure.h).
void SavePaletteCommand();

// The "Save as type.." dialog: the six types in a list (four rows shown,
// its scroll bar for the rest), the first selected, "Ok" and "Cancel". 1-6
// for the type chosen; -1 for Cancel, 0 when the program was asked to end.
int32_t ChooseSaveType();
constexpr int32_t SAVE_TYPE_LIST_ID = 200;
constexpr int32_t SAVE_TYPE_CANCELLED = -1;

// Ok ends the dialog with the list's selection + 1 (1 without the list),
// Cancel with -1; every message then goes to WindowHandler.
int32_t SaveTypeDialogProc(Window* window, int32_t message, WindowValue value);
