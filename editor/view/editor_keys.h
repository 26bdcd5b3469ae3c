// The main view's keyboard step, run at the end of every frame: a key typed
// since the last frame ends the pick of a tile unless it is one of the
// view's keys, a key of editing, Shift, Ctrl or Alt (or, once there is a
// change to undo or redo, Esc or a key of undo and redo); the mouse wheel's
// notches move the view a line each; then the held-key table is polled in a
// fixed order and the first held key acts (Ctrl with an arrow or S,
// movement by tile, line, page or byte, the format keys, columns, height,
// palette rotation, a packed block's U, undo and redo, the format's own
// keys, the bookmarks', the other keys of editing of
// editor/editing/editing_keys.h, Esc, which in a packed block leaves it). The
// offset is then kept in the ROM and the two painting colours in the
// format's range.
// Implemented in editor/view/editor_keys.cpp.
#pragma once
#include <cstdint>

// 0 when Esc was pressed and released (or the host asked the program to
// end) and the program may end (editor/view/quit_question.h), else 1.
// Called only at the end of EditorFrame.
int EditorKeys();

// Waits, doing nothing else, until the key is let go. False when the host
// asked the program to end meanwhile.
bool WaitForKeyRelease(uint8_t code);

// Keeps RomOffset within 0 .. RomSize - pageBytes(). A ROM smaller than one
// page has no such offset; it stays at 0 and the view shows what there is.
void ClampRomOffset();
