// What the editor's dialogs share: the flags of their windows, the ids of
// their buttons (which are the messages the buttons send the dialog), and
// how a dialog's handler ends the modal loop.
#pragma once
#include <cstdint>

#include "editor/dialogs/desktop.h"
#include "editor/editor_state.h"
#include "gfx/gui/window.h"

constexpr uint32_t DIALOG_FLAGS = WF_VISIBLE | WF_BORDER | WF_TITLE;
constexpr uint32_t BUTTON_FLAGS = WF_VISIBLE | WF_BORDER | WF_TITLE;
constexpr uint32_t LABEL_FLAGS = WF_VISIBLE;
constexpr uint32_t FIELD_FLAGS = WF_VISIBLE | WF_BORDER;

// The id of a dialog that needs none of its own.
constexpr int32_t DIALOG_NO_ID = -1;
// OK, Yes and Ok; Cancel and No.
constexpr int32_t DIALOG_OK = 100;
constexpr int32_t DIALOG_CANCEL = 101;

// Gives the modal loop its result (not 0) and asks for the dialog to be
// closed at the end of this step of the desktop.
inline void EndDialog(Window* dialog, int32_t result)
{
    SetDesktopValue(MainDesktop, DESKTOP_RESULT, result);
    SetDesktopValue(MainDesktop, DESKTOP_CLOSE_REQUEST, dialog->id);
}
