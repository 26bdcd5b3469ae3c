// What the tile formats, the palette readers and the extension guest need,
// set up as kelp's start-up sets it up but without a window: the editor's
// state (RomPath, RomData, ScratchBuffer, ProgramDir), a 320 x 200 graphics
// mode on a display that no back end shows (Screen, and the VGA's default
// palette in the DAC, as kelp starts with it), the extensions when the
// chosen format may be one of theirs, and EditorPalette: the display's
// palette, then the --palette file as Load Pal reads it, rotated as kelp's
// ' key rotates it, and loaded into the DAC so that a PNG shows it. Once the
// ROM is read, the SNES addresses the command line gave become their offsets
// (ResolveSnesOffsets, kelptiles/tiles_numbers.h).
//
// Implemented in kelptiles/tiles_session.cpp.
#pragma once
#include "kelptiles/tiles_options.h"

// 0, or TILES_FAILED after saying why on standard error. `programWord` is
// the first command-line word, where ProgramDir is looked for when the
// system cannot tell.
int StartTilesSession(const TilesOptions& options, const char* programWord);

// Frees what the start set up, the extensions and the ROM included.
void StopTilesSession();

// The ROM alone, for a command that needs no more of the session: RomPath
// and RomData as kelp's start-up loads them. 0, or TILES_FAILED after
// saying why. FreeSessionRom lets it go.
int LoadSessionRom(const char* path);
void FreeSessionRom();

// Says on standard error what became of each extension that faulted since
// the last call, one line each, ending with `outcome` ("its format is left
// out"). True when there was any.
bool ReportExtensionFaults(const char* outcome);
