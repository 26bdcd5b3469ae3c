#include "editor/scenes/map_dialog.h"

#include <cstdio>
#include <cstring>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/goto_dialog.h"
#include "editor/dialogs/message_box.h"
#include "editor/dialogs/run_modal.h"
#include "editor/editor_state.h"
#include "editor/maps/rom_map.h"
#include "gfx/input/keyboard.h"

namespace {

constexpr int32_t MAP_DIALOG_ID = 200;
constexpr int32_t DIALOG_TAKEN = 1, DIALOG_DROPPED = 2;
constexpr char TITLE[] = "Map";
constexpr char SMALL_TILES[] = "8x8 tiles";
constexpr char BIG_TILES[] = "16x16 tiles";

constexpr WindowDescriptor MAP_DIALOG[] = {
    {.title = TITLE, .x = 60, .y = 60, .width = 200, .height = 82, .flags = DIALOG_FLAGS, .id = MAP_DIALOG_ID,
     .handler = MapDialogProc},
    {.title = "Offset", .x = 4, .y = 20, .width = 52, .height = 17, .flags = LABEL_FLAGS, .id = DIALOG_NO_ID,
     .handler = LabelHandler},
    {.title = nullptr, .x = 58, .y = 20, .width = 138, .height = 17, .flags = FIELD_FLAGS, .id = MAP_OFFSET_FIELD_ID,
     .handler = HexFieldProc},
    {.title = "Size", .x = 4, .y = 40, .width = 52, .height = 17, .flags = LABEL_FLAGS, .id = DIALOG_NO_ID,
     .handler = LabelHandler},
    {.title = nullptr, .x = 58, .y = 40, .width = 50, .height = 17, .flags = FIELD_FLAGS, .id = MAP_SIZE_FIELD_ID,
     .handler = MapSizeFieldProc},
    {.title = SMALL_TILES, .x = 110, .y = 39, .width = 86, .height = 19, .flags = BUTTON_FLAGS,
     .id = MAP_TILES_BUTTON_ID, .handler = ButtonHandler},
    {.title = "OK", .x = 160, .y = 60, .width = 25, .height = 19, .flags = BUTTON_FLAGS, .id = DIALOG_OK,
     .handler = ButtonHandler},
    {.title = "Cancel", .x = 100, .y = 60, .width = 55, .height = 19, .flags = BUTTON_FLAGS, .id = DIALOG_CANCEL,
     .handler = ButtonHandler},
    {},
};

// What the dialog was opened with and what OK took, and why it could not.
MapChoice Chosen;
char Failure[80] = "";

bool IsSizeKey(WindowValue value)
{
    const auto code = static_cast<uint8_t>(value >> 16);
    const auto character = static_cast<uint16_t>(value & 0xFFFF);
    const bool sizeCharacter = (character >= '0' && character <= '9') || character == 'x' || character == 'X' ||
                               character == ' ';
    return sizeCharacter || code == KEY_BACKSPACE || code == KEY_LEFT || code == KEY_RIGHT;
}

void SetFieldText(Window* dialog, int32_t id, const char* text)
{
    if (Window* field = FindChild(dialog, id))
        SendMessage(field, TF_SETTEXT, PointerValue(text));
}

// The fields into Chosen; false, and Failure says why, when they name no
// map of the ROM.
bool TakeFields(Window* dialog)
{
    char offsetText[GOTO_TEXT_SIZE] = {}, sizeText[GOTO_TEXT_SIZE] = {};
    if (!ReadGotoField(dialog, MAP_OFFSET_FIELD_ID, offsetText) || !ReadGotoField(dialog, MAP_SIZE_FIELD_ID, sizeText))
        return false;
    int32_t offset = 0;
    if (!OffsetOfGotoText(offsetText, &offset, Failure, sizeof Failure))
        return false;
    if (offset >= RomSize) {
        std::snprintf(Failure, sizeof Failure, "%06X is past the ROM's end (%06X).", unsigned(offset),
                      unsigned(RomSize));
        return false;
    }
    bool wide = false, tall = false;
    if (!ReadMapSize(sizeText, &wide, &tall)) {
        std::snprintf(Failure, sizeof Failure, "Size: 32x32, 64x32, 32x64 or 64x64.");
        return false;
    }
    Chosen.mapAt = offset;
    Chosen.wide = wide;
    Chosen.tall = tall;
    Chosen.given = true;
    return true;
}

Window* CreateMapDialog()
{
    Window* dialog = NewWindowFromTable(MAP_DIALOG);
    if (!dialog)
        return nullptr;
    for (int32_t id : {MAP_OFFSET_FIELD_ID, MAP_SIZE_FIELD_ID}) {
        Window* field = FindChild(dialog, id);
        if (!field || SendMessage(field, TF_SETSIZE, GOTO_CHARACTERS) != 0) {
            FreeWindow(dialog);
            return nullptr;
        }
    }
    char text[16] = "";
    if (Chosen.given)
        std::snprintf(text, sizeof text, "%X", unsigned(Chosen.mapAt));
    SetFieldText(dialog, MAP_OFFSET_FIELD_ID, text);
    std::snprintf(text, sizeof text, "%dx%d", Chosen.wide ? MAP_WIDE : MAP_NARROW, Chosen.tall ? MAP_WIDE : MAP_NARROW);
    SetFieldText(dialog, MAP_SIZE_FIELD_ID, text);
    if (Window* button = FindChild(dialog, MAP_TILES_BUTTON_ID))
        button->title = Chosen.bigTiles ? BIG_TILES : SMALL_TILES;
    return dialog;
}

}  // namespace

bool ChooseMap(MapChoice* choice)
{
    Chosen = *choice;
    Failure[0] = '\0';
    Window* dialog = CreateMapDialog();
    FlushKeys();
    if (RunModal(dialog) != DIALOG_TAKEN) {
        if (Failure[0])
            ShowError(TITLE, Failure);
        return false;
    }
    *choice = Chosen;
    return true;
}

int32_t MapDialogProc(Window* window, int32_t message, WindowValue value)
{
    if (message == DIALOG_OK) {
        EndDialog(window, TakeFields(window) ? DIALOG_TAKEN : DIALOG_DROPPED);
    } else if (message == DIALOG_CANCEL) {
        EndDialog(window, DIALOG_DROPPED);
    } else if (message == MAP_TILES_BUTTON_ID) {
        Chosen.bigTiles = !Chosen.bigTiles;
        if (Window* button = FindChild(window, MAP_TILES_BUTTON_ID))
            button->title = Chosen.bigTiles ? BIG_TILES : SMALL_TILES;
    }
    return WindowHandler(window, message, value);
}

int32_t MapSizeFieldProc(Window* window, int32_t message, WindowValue value)
{
    if (message != MSG_KEY)
        return TextFieldHandler(window, message, value);
    if (static_cast<uint8_t>(value >> 16) == KEY_ENTER && window->parent)
        SendMessage(window->parent, DIALOG_OK, 0);
    return IsSizeKey(value) ? TextFieldHandler(window, message, value) : 0;
}
