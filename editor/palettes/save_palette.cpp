// Save Pal and its "Save as type.." dialog.
#include <sys/stat.h>

#include <cstring>
#include <iterator>
#include <string>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/message_box.h"
#include "editor/dialogs/question_box.h"
#include "editor/dialogs/run_modal.h"
#include "editor/dialogs/save_failure.h"
#include "editor/editing/edit_history.h"
#include "editor/editor_state.h"
#include "editor/palettes/palette_commands.h"
#include "editor/palettes/palette_files.h"
#include "gfx/display/error.h"
#include "gfx/gui/file_list.h"

namespace {

// The list box with its scroll bar: four rows show, the bar brings up the
// last two types.
constexpr uint32_t LIST_FLAGS = WF_VISIBLE | WF_BORDER | WF_EXTRA;

constexpr WindowDescriptor SAVE_TYPE_DIALOG[] = {
    {.title = "Save as type..", .x = 0, .y = 30, .width = 320, .height = 100, .flags = DIALOG_FLAGS,
     .id = DIALOG_NO_ID, .handler = SaveTypeDialogProc},
    {.title = nullptr, .x = 5, .y = 20, .width = 310, .height = 60, .flags = LIST_FLAGS, .id = SAVE_TYPE_LIST_ID,
     .handler = ListBoxHandler},
    {.title = "Ok", .x = 290, .y = 80, .width = 25, .height = 18, .flags = BUTTON_FLAGS, .id = DIALOG_OK,
     .handler = ButtonHandler},
    {.title = "Cancel", .x = 235, .y = 80, .width = 50, .height = 18, .flags = BUTTON_FLAGS,
     .id = DIALOG_CANCEL, .handler = ButtonHandler},
    {},
};

// In the order of the types they name.
constexpr const char* SAVE_TYPE_NAMES[] = {
    "SNES 15-Bit BGR Palette",
    "24-Bit RGB Raw Palette",
    "24-Bit RIFF Palette",
    "16 Color TLayer Palette",
    "GIMP Palette",
    "JASC Palette",
};
static_assert(std::size(SAVE_TYPE_NAMES) == SAVE_TYPE_JASC);

// Whether the file name (after the last slash) has an ending: a dot after
// its first character (".pal" alone is a hidden file's name, no ending).
bool NameHasEnding(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    return name[0] != '\0' && std::strchr(name + 1, '.') != nullptr;
}

// A file (not a folder) of that name is there to be overwritten.
bool FileExists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace

int32_t ChooseSaveType()
{
    Window* dialog = NewWindowFromTable(SAVE_TYPE_DIALOG);
    if (dialog) {
        Window* list = FindChild(dialog, SAVE_TYPE_LIST_ID);
        for (const char* name : SAVE_TYPE_NAMES)
            if (list)
                SendMessage(list, LB_ADD, PointerValue(name));
    }
    return RunModal(dialog);
}

int32_t SaveTypeDialogProc(Window* window, int32_t message, WindowValue value)
{
    if (message == DIALOG_OK) {
        Window* list = FindChild(window, SAVE_TYPE_LIST_ID);
        EndDialog(window, list ? SendMessage(list, LB_GETSEL, 0) + 1 : 1);
    } else if (message == DIALOG_CANCEL) {
        EndDialog(window, SAVE_TYPE_CANCELLED);
    }
    return WindowHandler(window, message, value);
}

void SavePaletteCommand()
{
    char chosen[CHOSEN_PATH_SIZE] = "";
    if (!ChoosePaletteFile(SAVE_PALETTE_TITLE, SAVE_PALETTE_FILTER, chosen, sizeof chosen))
        return;
    // The dialog's loop has put the plain main view back for the next one.
    // OK with an empty name field names the folder itself: nothing to save
    // into, and nothing to ask.
    const size_t length = std::strlen(chosen);
    if (length == 0 || chosen[length - 1] == '/')
        return;
    // A name with an ending is the file: asked about before its type, as
    // designed. One without is given its type's ending, so Load Pal reads it
    // by the rule it was written by; whether that file is there is known
    // only once the type is.
    const bool typed = NameHasEnding(chosen);
    if (typed && FileExists(chosen) && !AskYesNo("Overwrite?"))
        return;
    const int32_t type = ChooseSaveType();
    if (type < SAVE_TYPE_SNES || type > SAVE_TYPE_JASC)
        return;
    const std::string path = typed ? std::string(chosen) : chosen + std::string(SaveTypeEnding(type));
    if (!typed && FileExists(path.c_str()) && !AskYesNo("Overwrite?"))
        return;
    char message[ERROR_TEXT_SIZE] = "";
    // What the file will hold must be the state the history marks saved.
    RecordChanges();
    if (WritePaletteOfType(type, path.c_str(), EditorPalette, message, sizeof message) != 0)
        ShowSaveFailure(message);
    else
        MarkPaletteSaved();
}
