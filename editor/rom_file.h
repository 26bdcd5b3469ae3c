// Loading the ROM file whole at start-up.
// Implemented in editor/rom_file.cpp.
#pragma once

// Reads the file that RomPath names into a new block RomData and sets
// RomSize to its length; the file is not kept open. Every byte is a file
// byte, any copier header included. 0, or 1 after saying why on standard
// error: "%s: File was not found.\n" (also for what is not a regular file),
// "Out of memory.\n", or "%s: File could not be read.\n" when fewer bytes
// came than the file holds (a ROM loaded in part would be saved back in
// part). The ROM's mapping is read from its header then, into
// LoadedRomMapping (editor/rom_mapping.h).
int LoadRom();
// The file the last successful LoadRom read, as an absolute path (the
// working folder put before a relative RomPath), so that Save writes it
// wherever the file dialogs have taken the working folder since; RomPath
// itself until a ROM is loaded.
const char* RomFilePath();
// What the last LoadRom said, "" after one that succeeded.
const char* RomLoadFailure();
