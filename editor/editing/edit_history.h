// The edit history behind undo and redo, and the unsaved state.
//
// The history follows what the user edits: the ROM's bytes (RomData) and the
// palette's (EditorPalette as PAL 0 shows it: the rotation keys only turn
// how it is viewed, editor/view/palette_rotation.h). Every change is
// recorded as the offsets it touched in each, with the bytes before and
// after. The history does not ask who wrote: it keeps its own copy of each
// as last recorded, and each check compares them with it, so a store that
// writes anywhere in the ROM (a built-in format's one tile, an extension's
// bytes elsewhere) or a command that changes any palette entry is caught
// whole. Whatever changed between two checks becomes one change, one step of
// undo. Callers check right after each call that may write (EDIT's store, a
// format's own keys, a menu command), and before undo, redo, Save, Save Pal
// and quitting, so no write is left out of the history or the unsaved state.
//
// The unsaved state, for each of the two: the ROM differs from what its file
// was last known to hold (as loaded, or as last saved); the palette differs
// from what it was at start-up or was last saved as. Each state of either
// that the history reaches has its own number; the saved one is remembered,
// so undoing or redoing back to it clears its unsaved state again.
//
// Implemented in editor/editing/edit_history.cpp.
#pragma once
#include <cstddef>

// The most recorded bytes (before and after together) the history keeps,
// 16 MiB; past it the oldest changes are dropped first, never the newest.
// Tests set it smaller.
extern size_t EditHistoryCap;

// Takes RomData as it stands as the ROM file's contents, with an empty
// history. 0; -1 after the library error "Not enough memory for undo." when
// the copy of the ROM cannot be had. Calling it again starts afresh. The
// palette is not followed until FollowPalette.
int StartEditHistory();
// From now on the palette is followed too, taken as it stands as needing no
// save (at start-up, once the display's palette has been read).
void FollowPalette();
// Frees the history and the copies. Checks, undo and redo then do nothing
// until the next start.
void StopEditHistory();

// Records what changed in RomData and the palette since the last check, if
// anything, as one change: the changes that could be redone are dropped,
// and the oldest changes go while the history holds more than
// EditHistoryCap bytes. True when a change was recorded.
//
// Without memory for the record, the change stays and counts as unsaved,
// but nothing before it can be undone any more: the history is emptied.
bool RecordChanges();

// Puts the bytes of the last change back as they were before it (Ctrl+Z),
// or those of the next undone change as they were after it (Ctrl+Y): the
// ROM's in RomData, the palette's into EditorPalette at the rotation it is
// viewed at, shown at once. Both first record what changed since the last
// check. False when there was nothing to undo or redo.
bool UndoChange();
bool RedoChange();

// The ROM file now holds RomData (a Save succeeded); a palette file holds
// the palette (a Save Pal succeeded). The history stays.
void MarkRomSaved();
void MarkPaletteSaved();

// True while RomData differs from the file as last loaded or saved, or the
// palette from what needs no save, as far as the last check knows; and
// while either does.
bool RomUnsaved();
bool PaletteUnsaved();
bool WorkUnsaved();

// What the history holds, for the tests: changes that can be undone and
// redone, and the bytes they record.
int UndoableChanges();
int RedoableChanges();
size_t EditHistoryBytes();
