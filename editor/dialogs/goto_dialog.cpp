#include "editor/dialogs/goto_dialog.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/message_box.h"
#include "editor/dialogs/run_modal.h"
#include "editor/editor_state.h"
#include "editor/rom_mapping.h"
#include "editor/snes_address_text.h"
#include "gfx/input/keyboard.h"

namespace {


// Why the last OK moved nowhere, for the message after the dialog; empty
// when it moved.
char Failure[64] = "";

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

// A SNES address as its file offset, through the mapping the ROM's header
// gave; false, and why, when it leads to none.
bool OffsetOfSnesAddress(const char* text, int32_t* offset, char* why, size_t whySize)
{
    uint32_t address = 0;
    if (!ReadSnesAddress(text, &address)) {
        std::snprintf(why, whySize, "%s: write $BB:AAAA or $BBAAAA.", text);
        return false;
    }
    const SnesAddressPlace place = RomOffsetOfSnesAddress(LoadedRomMapping, address, offset);
    if (place == SNES_ADDRESS_IN_ROM)
        return true;
    DescribeAddressOutsideRom(place, address, LoadedRomMapping.kind, why, whySize - 1);
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    std::strcat(why, ".");
    return false;
}

// The offset the field holds; an address that leads to none leaves the
// offset as it was, and Failure says why.
void TakeOffset(Window* dialog)
{
    char text[GOTO_TEXT_SIZE] = {};
    if (!ReadGotoField(dialog, GOTO_FIELD_ID, text))
        return;
    if (int32_t offset = 0; OffsetOfGotoText(text, &offset, Failure, sizeof Failure))
        RomOffset = offset;
}

bool IsFieldKey(WindowValue value)
{
    const auto code = static_cast<uint8_t>(value >> 16);
    const auto character = static_cast<uint16_t>(value & 0xFFFF);
    const bool digit = character < 0x80 && HexDigitValue(static_cast<char>(character)) >= 0;
    const bool addressSign = character == '$' || character == ':';
    return digit || addressSign || code == KEY_BACKSPACE || code == KEY_LEFT || code == KEY_RIGHT;
}

// The field takes keys as if clicked into: the dialog and the field hold the
// focus, the field at the head of the dialog's children, where keys go.
void FocusField(Window* dialog)
{
    Window* field = FindChild(dialog, GOTO_FIELD_ID);
    if (!field)
        return;
    Window** link = &dialog->child;
    while (*link != field)
        link = &(*link)->next;
    *link = field->next;
    field->next = dialog->child;
    dialog->child = field;
    dialog->flags |= WF_FOCUS;
    field->flags |= WF_FOCUS;
    SendMessage(field, MSG_FOCUS, 0);
}

void RunGoto(bool typing)
{
    Window* dialog = CreateGotoDialog();
    if (dialog && typing)
        FocusField(dialog);
    FlushKeys();
    Failure[0] = '\0';
    RunModal(dialog);
    if (Failure[0])
        ShowError("Goto", Failure);
}

}  // namespace

int32_t ReadHexDigits(const char* text)
{
    int64_t number = 0;
    for (const char* c = text; HexDigitValue(*c) >= 0; ++c)
        if ((number = number * 16 + HexDigitValue(*c)) > INT32_MAX)
            return INT32_MAX;
    return static_cast<int32_t>(number);
}

bool OffsetOfGotoText(const char* text, int32_t* offset, char* why, size_t whySize)
{
    if (LooksLikeSnesAddress(text))
        return OffsetOfSnesAddress(text, offset, why, whySize);
    *offset = ReadHexDigits(text);
    return true;
}

// A field whose buffer is not the eight characters' (it could not be
// resized) is not read past the caller's buffer.
bool ReadGotoField(Window* dialog, int32_t id, char text[GOTO_TEXT_SIZE])
{
    Window* field = FindChild(dialog, id);
    if (!field || SendMessage(field, TF_GETSIZE, 0) > GOTO_TEXT_SIZE)
        return false;
    SendMessage(field, TF_GETTEXT, PointerValue(text));
    return true;
}

Window* CreateGotoDialog()
{
    Window* dialog = NewWindowFromTable(GOTO_DIALOG);
    if (!dialog)
        return nullptr;
    Window* field = FindChild(dialog, GOTO_FIELD_ID);
    if (!field || SendMessage(field, TF_SETSIZE, GOTO_CHARACTERS) != 0) {
        FreeWindow(dialog);
        return nullptr;
    }
    return dialog;
}

void GotoCommand()
{
    RunGoto(false);
}

void GotoCommandTyping()
{
    RunGoto(true);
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
