// The edit history behind undo and redo, and the unsaved state.
//
// Every change to RomData is recorded as the offsets it touched with the
// bytes before and after. The history does not ask who wrote: it keeps its
// own copy of the ROM as last recorded, and each check compares RomData
// with it, so a store that writes anywhere in the ROM (a built-in format's
// one tile, an extension's bytes elsewhere) is caught whole. Whatever
// changed between two checks becomes one change, one step of undo. Callers
// check right after each call that may write the ROM (EDIT's store, a
// format's own keys), and before undo, redo, Save and quitting, so no write
// is left out of the history or the unsaved state.
//
// The unsaved state: RomData differs from what the ROM file was last known
// to hold (as loaded, or as last saved). Each state of RomData the history
// reaches has its own number; the saved one is remembered, so undoing or
// redoing back to it clears the unsaved state again.
//
// Implemented in editor/view/edit_history.cpp.
#pragma once
#include <cstddef>

// The most recorded bytes (before and after together) the history keeps,
// 16 MiB; past it the oldest changes are dropped first, never the newest.
// Tests set it smaller.
extern size_t EditHistoryCap;

// Takes RomData as it stands as the ROM file's contents, with an empty
// history. 0; -1 after the library error "Not enough memory for undo." when
// the copy of the ROM cannot be had. Calling it again starts afresh.
int StartEditHistory();
// Frees the history and the copy of the ROM. Checks, undo and redo then do
// nothing until the next start.
void StopEditHistory();

// Records what changed in RomData since the last check, if anything, as one
// change: the changes that could be redone are dropped, and the oldest
// changes go while the history holds more than EditHistoryCap bytes. True
// when a change was recorded.
//
// Without memory for the record, the change stays in RomData and counts as
// unsaved, but nothing before it can be undone any more: the history is
// emptied.
bool RecordRomChanges();

// Puts the bytes of the last change back as they were before it (Ctrl+Z),
// or those of the next undone change as they were after it (Ctrl+Y).
// Both first record what changed since the last check. False when there was
// nothing to undo or redo.
bool UndoRomChange();
bool RedoRomChange();

// The ROM file now holds RomData (a Save succeeded). The history stays.
void MarkRomSaved();

// True while RomData differs from the file as last loaded or saved, as far
// as the last check knows; while a history is set aside, also when that
// one's bytes differ from their file.
bool RomUnsaved();

// While a packed block is open (editor/packed/), RomData is its unpacked
// bytes: the ROM's history is set aside and the block has one of its own,
// taken from RomData as it stands (what the ROM's block unpacks to, as
// saved). 0, or -1 after the library error of StartEditHistory, the ROM's
// history then as it was.
int SetEditHistoryAside();
// The set-aside history and the current one trade places, while the ROM
// shows for a moment with the block still open (Save).
void SwapEditHistories();
// Drops the current history; the set-aside one is current again.
void BringEditHistoryBack();

// What the history holds, for the tests: changes that can be undone and
// redone, and the bytes they record.
int UndoableChanges();
int RedoableChanges();
size_t EditHistoryBytes();
