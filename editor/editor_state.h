// The editor's state: plain globals shared by the start-up, the format
// handlers, the main view, the dialogs and (through the import block) the
// extensions. Each starts at the value it has before main runs; everything
// allocated here lives until the exit handler Cleanup (editor/startup.h)
// frees it. Defined in editor/editor_state.cpp.
#pragma once
#include <cstdint>

#include "editor/dialogs/desktop.h"
#include "gfx/io/palette.h"

// RomPath holds up to 255 characters and its terminating NUL; ProgramDir up
// to 259 and its NUL.
constexpr int ROM_PATH_SIZE = 256;
constexpr int PROGRAM_DIR_SIZE = 260;

// The screen and the scratch buffer are 320 x 200 with one byte a pixel;
// every routine that writes them directly steps 320 bytes a row.
constexpr int CANVAS_STRIDE = 320;
constexpr int CANVAS_HEIGHT = 200;
constexpr int SCRATCH_BUFFER_SIZE = CANVAS_STRIDE * CANVAS_HEIGHT;

// An edit tile holds 16 rows of 16 colour indices, 16 bytes a row; a tile
// uses its top-left TileWidth x TileHeight corner.
constexpr int EDIT_TILE_STRIDE = 16;
constexpr int EDIT_TILE_SIZE = EDIT_TILE_STRIDE * 16;

extern uint8_t* RomData;   // the whole ROM file as read, RomSize bytes
extern int32_t RomSize;
extern char RomPath[ROM_PATH_SIZE];
extern int32_t RomOffset;  // first byte shown; the view keeps it in the ROM
extern int32_t CurrentFormat;  // index into FormatTable; 1 is "1BPP"
extern int32_t TileWidth;      // 8; no built-in operation changes it
extern int32_t TileHeight;     // 1-16
extern int32_t TileColumns;    // 1-16
extern int32_t TileRows;       // 160 / TileHeight under the built-in setter
extern uint8_t PaletteRotation;  // in colours, modulo 256
extern int32_t LeftColor;   // 0 .. the current format's maxColor
extern int32_t RightColor;
extern uint8_t EditTile[EDIT_TILE_SIZE];
extern uint8_t ClipTile[EDIT_TILE_SIZE];
extern int32_t SelectedColumn;  // -1 in either: no tile selected
extern int32_t SelectedRow;
extern uint8_t* ScratchBuffer;  // SCRATCH_BUFFER_SIZE bytes from start-up on
extern Palette EditorPalette;   // mirror of the hardware palette
extern char ProgramDir[PROGRAM_DIR_SIZE];  // with its trailing separator
extern Desktop* MainDesktop;
