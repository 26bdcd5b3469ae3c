// Saving the ROM: the whole of RomData written over the file it came from.
// Nothing else writes the ROM file; EDIT (the format's store), a format's
// own keys, undo and redo change RomData, and the edit history records it.
// Implemented in editor/dialogs/save_rom.cpp.
#pragma once

// Replaces the contents of the ROM's file (RomPath as it was opened,
// editor/rom_file.h) with the RomSize bytes of RomData, never
// losing the old file: the new contents go to a new file beside it, which
// takes its place in one rename only once every byte is on disk; a symbolic
// link is followed and stays a link; a device or a FIFO is written in place
// (a FIFO only while someone reads it), and so is a writable file in a
// folder that takes no new file, its old bytes put back on a failure.
// A missing RomPath is not created. On failure the old file is as it was.
// 0, or the errno value of the failure.
int WriteRomFile();

// The menu's Save: asks "Save?" and on Yes writes the file; a failure shows
// "Unable to save to rom." with the reason under it
// (editor/dialogs/save_failure.h) and leaves RomData as it is, so the user
// can save again. True only when the file now holds RomData; then there are no
// unsaved changes (editor/editing/edit_history.h) until the next one.
bool SaveCommand();
