#include "editor/dialogs/goto_dialog.h"

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/run_modal.h"
#include "editor/editor_state.h"
#include "gfx/input/keyboard.h"

namespace {

// The text as the dialog reads it: the six digits and the NUL fit.
constexpr int TEXT_BUFFER_SIZE = 8;

// The children in the order they are made, so Cancel ends first in the list.
constexpr WindowDescriptor GOTO_DIALOG[] = {
    {.title = "Goto", .x = 75, .y = 75, .width = 200, .height = 60, .flags = DIALOG_FLAGS,
     .id = GOTO_DIALOG_ID, .handler = GotoDialogProc},
    {.title = nullptr, .x = 2, .y = 20, .width = 196, .height = 17, .flags = FIELD_FLAGS,
     .id = GOTO_FIELD_ID, .handler = HexFieldProc},
    {.title = "OK", .x = 160, .y = 39, .width = 25, .height = 19, .flags = BUTTON_FLAGS,
     .id = DIALOG_OK, .handler = ButtonHandler},
    {.title = "Cancel", .x = 100, .y = 39, .width = 55, .height = 19, .flags = BUTTON_FLAGS,
     .id = DIALOG_CANCEL, .handler = ButtonHandler},
    {},
};

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The offset the field holds. A field whose buffer is not the six digits'
// (it could not be resized) is not read past the dialog's buffer.
void TakeOffset(Window* dialog)
{
    Window* field = FindChild(dialog, GOTO_FIELD_ID);
    if (!field || SendMessage(field, TF_GETSIZE, 0) > TEXT_BUFFER_SIZE)
        return;
    char text[TEXT_BUFFER_SIZE] = {};
    SendMessage(field, TF_GETTEXT, PointerValue(text));
    RomOffset = ReadHexDigits(text);
}

bool IsFieldKey(WindowValue value)
{
    const auto code = static_cast<uint8_t>(value >> 16);
    const auto character = static_cast<uint16_t>(value & 0xFFFF);
    const bool digit = character < 0x80 && HexDigitValue(static_cast<char>(character)) >= 0;
    return digit || code == KEY_BACKSPACE || code == KEY_LEFT || code == KEY_RIGHT;
}

}  // namespace

int32_t ReadHexDigits(const char* text)
{
    int32_t number = 0;
    for (int digits = 0; digits < GOTO_DIGITS && HexDigitValue(text[digits]) >= 0; ++digits)
        number = number * 16 + HexDigitValue(text[digits]);
    return number;
}

Window* CreateGotoDialog()
{
    Window* dialog = NewWindowFromTable(GOTO_DIALOG);
    if (!dialog)
        return nullptr;
    Window* field = FindChild(dialog, GOTO_FIELD_ID);
    if (!field || SendMessage(field, TF_SETSIZE, GOTO_DIGITS) != 0) {
        FreeWindow(dialog);
        return nullptr;
    }
    return dialog;
}

void GotoCommand()
{
    Window* dialog = CreateGotoDialog();
    FlushKeys();
    RunModal(dialog);
}

int32_t GotoDialogProc(Window* window, int32_t message, WindowValue value)
{
    if (message == DIALOG_OK) {
        TakeOffset(window);
        EndDialog(window, 1);
    } else if (message == DIALOG_CANCEL) {
        EndDialog(window, 1);
    }
    return WindowHandler(window, message, value);
}

int32_t HexFieldProc(Window* window, int32_t message, WindowValue value)
{
    if (message != MSG_KEY)
        return TextFieldHandler(window, message, value);
    if (static_cast<uint8_t>(value >> 16) == KEY_ENTER && window->parent)
        SendMessage(window->parent, DIALOG_OK, 0);
    return IsFieldKey(value) ? TextFieldHandler(window, message, value) : 0;
}
