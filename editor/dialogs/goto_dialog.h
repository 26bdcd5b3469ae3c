// The Goto dialog: a hexadecimal offset typed into a six-character field
// becomes RomOffset. The frame brings an offset past the ROM back into it;
// the selection stays, so EDIT then stores into the tile now shown there.
// Implemented in editor/dialogs/goto_dialog.cpp.
#pragma once
#include <cstdint>

#include "gfx/gui/window.h"

constexpr int32_t GOTO_DIALOG_ID = 200;
constexpr int32_t GOTO_FIELD_ID = 201;
// The field takes at most this many characters: 0 to FFFFFF.
constexpr int32_t GOTO_DIGITS = 6;

// "Goto" at (75, 75), 200 x 60: the field, "OK" and "Cancel". Null when it
// cannot be made.
Window* CreateGotoDialog();
// The menu's Goto: runs the dialog, the keys typed before it dropped.
void GotoCommand();

// DIALOG_OK (the OK button, or Enter in the field): RomOffset becomes the
// field's text read as a hexadecimal number, 0 without digits. DIALOG_OK and
// DIALOG_CANCEL both end the dialog (result 1). Every message then goes to
// WindowHandler.
int32_t GotoDialogProc(Window* window, int32_t message, WindowValue value);
// The leading hexadecimal digits of `text`, at most GOTO_DIGITS of them; 0
// when there are none.
int32_t ReadHexDigits(const char* text);

// A text field for hexadecimal digits: Enter sends the parent DIALOG_OK
// (editor/dialogs/dialog_parts.h);
// only the digits 0-9, A-F and a-f, Backspace, Left and Right reach the
// field, every other key is dropped.
int32_t HexFieldProc(Window* window, int32_t message, WindowValue value);
