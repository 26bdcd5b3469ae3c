/*
 * Gives the editor's shared state its values before main; a null pointer means nothing is
 * allocated yet.
 */
#include "editor/editor_state.h"

uint8_t* RomData = nullptr;
int32_t RomSize = 0;
char RomPath[ROM_PATH_SIZE] = "";
int32_t RomOffset = 0;
int32_t CurrentFormat = 1;
int32_t TileWidth = 8;
int32_t TileHeight = 8;
int32_t TileColumns = 16;
// Matches TileHeight: 160 / 8 = 20 rows.
int32_t TileRows = 20;
uint8_t PaletteRotation = 0;
int32_t LeftColor = 0;
int32_t RightColor = 0;
uint8_t EditTile[EDIT_TILE_SIZE] = {};
uint8_t ClipTile[EDIT_TILE_SIZE] = {};
int32_t SelectedColumn = -1;
int32_t SelectedRow = -1;
uint8_t* ScratchBuffer = nullptr;
Palette EditorPalette = {};
char ProgramDir[PROGRAM_DIR_SIZE] = "";
Desktop* MainDesktop = nullptr;
