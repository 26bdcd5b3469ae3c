// The Goto dialog: a hexadecimal offset typed into an eight-character field
// becomes RomOffset, and so does the offset of a SNES address typed there
// ($BB:AAAA or $BBAAAA, editor/snes_address_text.h) when the ROM's header
// gave its mapping. The frame brings an offset past the ROM back into it;
// the selection stays, so EDIT then stores into the tile now shown there.
// Implemented in editor/dialogs/goto_dialog.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/gui/window.h"

constexpr int32_t GOTO_DIALOG_ID = 200;
constexpr int32_t GOTO_FIELD_ID = 201;
// The field takes at most this many characters: "$BB:AAAA".
constexpr int32_t GOTO_CHARACTERS = 8;

// "Goto" at (75, 75), 200 x 60: the field, "OK" and "Cancel". Null when it
// cannot be made.
Window* CreateGotoDialog();
// The menu's Goto: runs the dialog, the keys typed before it dropped. An
// address that leads to no offset (malformed, not ROM, past the ROM's end,
// no mapping known) leaves the offset as it was, and a message says why once
// the dialog has closed.
void GotoCommand();
// The same opened by a key (Ctrl+G): the field takes keys at once, as if
// clicked into.
void GotoCommandTyping();

// DIALOG_OK (the OK button, or Enter in the field): RomOffset becomes the
// field's text read as a hexadecimal number, 0 without digits, or the offset
// of the SNES address the text writes. DIALOG_OK and
// DIALOG_CANCEL both end the dialog (result 1). Every message then goes to
// WindowHandler.
int32_t GotoDialogProc(Window* window, int32_t message, WindowValue value);
// The leading hexadecimal digits of `text` as a number, kept within what
// RomOffset holds (INT32_MAX for more); 0 when there are none.
int32_t ReadHexDigits(const char* text);

// The text as a Goto field gives it: the eight characters and the NUL fit.
constexpr int GOTO_TEXT_SIZE = GOTO_CHARACTERS + 2;

// The offset a Goto field's text names (kelp's map view reads its own field
// so too): its hexadecimal digits as ReadHexDigits reads them, or the
// offset of the SNES address it writes. False when an address leads to no
// offset; `why` (64 bytes at least) then says why ("$7E:0000 is not ROM in
// LoROM.").
bool OffsetOfGotoText(const char* text, int32_t* offset, char* why, size_t whySize);

// The text of the dialog's field `id` (whose buffer fits GOTO_TEXT_SIZE);
// false when there is no such field or its buffer is larger.
bool ReadGotoField(Window* dialog, int32_t id, char text[GOTO_TEXT_SIZE]);

// A text field for hexadecimal digits: Enter sends the parent DIALOG_OK
// (editor/dialogs/dialog_parts.h);
// only the digits 0-9, A-F and a-f, "$" and ":", Backspace, Left and Right
// reach the field, every other key is dropped.
int32_t HexFieldProc(Window* window, int32_t message, WindowValue value);
