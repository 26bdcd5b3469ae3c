#include "editor/packed/compression_dialog.h"

#include <cstdio>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/goto_dialog.h"
#include "editor/dialogs/run_modal.h"
#include "gfx/input/keyboard.h"

namespace {

// Every row shows at once: nine rows of the list font and its border.
constexpr WindowDescriptor COMPRESSION_DIALOG[] = {
    {.title = "Compression", .x = 0, .y = 14, .width = 320, .height = 172, .flags = DIALOG_FLAGS,
     .id = DIALOG_NO_ID, .handler = CompressionDialogProc},
    {.title = nullptr, .x = 5, .y = 20, .width = 310, .height = 128, .flags = WF_VISIBLE | WF_BORDER,
     .id = COMPRESSION_LIST_ID, .handler = ListBoxHandler},
    {.title = "Ok", .x = 290, .y = 151, .width = 25, .height = 18, .flags = BUTTON_FLAGS, .id = DIALOG_OK,
     .handler = ButtonHandler},
    {.title = "Cancel", .x = 235, .y = 151, .width = 50, .height = 18, .flags = BUTTON_FLAGS,
     .id = DIALOG_CANCEL, .handler = ButtonHandler},
    {},
};

constexpr WindowDescriptor UNPACKED_SIZE_DIALOG[] = {
    {.title = "Unpacked size", .x = 75, .y = 75, .width = 200, .height = 60, .flags = DIALOG_FLAGS,
     .id = DIALOG_NO_ID, .handler = UnpackedSizeDialogProc},
    {.title = nullptr, .x = 2, .y = 20, .width = 196, .height = 17, .flags = FIELD_FLAGS,
     .id = UNPACKED_SIZE_FIELD_ID, .handler = HexFieldProc},
    {.title = "OK", .x = 160, .y = 39, .width = 25, .height = 19, .flags = BUTTON_FLAGS, .id = DIALOG_OK,
     .handler = ButtonHandler},
    {.title = "Cancel", .x = 100, .y = 39, .width = 55, .height = 19, .flags = BUTTON_FLAGS,
     .id = DIALOG_CANCEL, .handler = ButtonHandler},
    {},
};

// The list's rows: "None", then the formats in their table's order.
constexpr int32_t NONE_ROW = 0;
// The row the list opens on: the format chosen last, LC_LZ2 at first.
int32_t LastRow = 2;
// What the size dialog's OK read.
size_t TypedSize = 0;

// The unpacked size in hexadecimal: six digits reach 16 MiB, more than any
// block unpacks to.
constexpr int32_t SIZE_DIGITS = 6;
constexpr int TEXT_BUFFER_SIZE = SIZE_DIGITS + 2;

}  // namespace

const Codec* ChooseCompression()
{
    Window* dialog = NewWindowFromTable(COMPRESSION_DIALOG);
    if (dialog) {
        if (Window* list = FindChild(dialog, COMPRESSION_LIST_ID)) {
            SendMessage(list, LB_ADD, PointerValue("None"));
            for (int i = 0; i < CODEC_COUNT; ++i) {
                char row[64];
                std::snprintf(row, sizeof row, "%-9s %s", CODECS[i].name, CODECS[i].title);
                SendMessage(list, LB_ADD, PointerValue(row));
            }
            SendMessage(list, LB_SETSEL, uint32_t(LastRow));
        }
    }
    FlushKeys();
    const int32_t result = RunModal(dialog);
    // Ok gives the row and 1; Cancel 0, and a closed window 0 too.
    if (result <= 0)
        return nullptr;
    const int32_t row = result - 1;
    if (row == NONE_ROW || row > CODEC_COUNT)
        return nullptr;
    LastRow = row;
    return &CODECS[row - 1];
}

int32_t CompressionDialogProc(Window* window, int32_t message, WindowValue value)
{
    if (message == DIALOG_OK) {
        Window* list = FindChild(window, COMPRESSION_LIST_ID);
        EndDialog(window, (list ? SendMessage(list, LB_GETSEL, 0) : NONE_ROW) + 1);
    } else if (message == DIALOG_CANCEL) {
        EndDialog(window, -1);
    }
    return WindowHandler(window, message, value);
}

bool AskUnpackedSize(size_t* size)
{
    Window* dialog = NewWindowFromTable(UNPACKED_SIZE_DIALOG);
    if (dialog) {
        Window* field = FindChild(dialog, UNPACKED_SIZE_FIELD_ID);
        if (!field || SendMessage(field, TF_SETSIZE, SIZE_DIGITS) != 0) {
            FreeWindow(dialog);
            dialog = nullptr;
        }
    }
    FlushKeys();
    if (RunModal(dialog) != 1)
        return false;
    *size = TypedSize;
    return true;
}

int32_t UnpackedSizeDialogProc(Window* window, int32_t message, WindowValue value)
{
    if (message == DIALOG_OK) {
        TypedSize = 0;
        Window* field = FindChild(window, UNPACKED_SIZE_FIELD_ID);
        if (field && SendMessage(field, TF_GETSIZE, 0) <= TEXT_BUFFER_SIZE) {
            char text[TEXT_BUFFER_SIZE] = {};
            SendMessage(field, TF_GETTEXT, PointerValue(text));
            TypedSize = size_t(ReadHexDigits(text));
        }
        EndDialog(window, 1);
    } else if (message == DIALOG_CANCEL) {
        EndDialog(window, 2);
    }
    return WindowHandler(window, message, value);
}
