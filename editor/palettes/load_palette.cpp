// Load Pal, and the file dialog both palette commands choose their file in.
#include <cstdio>

#include "editor/dialogs/message_box.h"
#include "editor/dialogs/run_modal.h"
#include "editor/editor_state.h"
#include "editor/palettes/palette_commands.h"
#include "editor/palettes/palette_files.h"
#include "editor/view/palette_rotation.h"
#include "gfx/display/error.h"
#include "gfx/gui/file_list.h"
#include "gfx/gui/file_selector.h"
#include "gfx/input/keyboard.h"

namespace {

// A loaded palette on the display: unrotated from now on, with the pointer
// and the GUI in its colours.
void ApplyEditorPalette()
{
    PaletteRotation = 0;
    ShowEditorPalette();
}

}  // namespace

bool ChoosePaletteFile(const char* title, const char* filter, char* path, size_t pathSize)
{
    Window* dialog = CreateFileDialog(MainDesktop, filter, title, PALETTE_DIALOG_X, PALETTE_DIALOG_Y,
                                      PALETTE_DIALOG_WIDTH, PALETTE_DIALOG_HEIGHT, path, pathSize, nullptr, 0);
    FlushKeys();
    return RunModal(dialog) == FILE_DIALOG_CHOSEN;
}

void LoadPaletteCommand()
{
    char path[CHOSEN_PATH_SIZE] = "";
    if (!ChoosePaletteFile(LOAD_PALETTE_TITLE, LOAD_PALETTE_FILTER, path, sizeof path))
        return;
    char message[ERROR_TEXT_SIZE] = "";
    if (ReadChosenPalette(path, EditorPalette, message, sizeof message) == CHOSEN_PALETTE_FAILED) {
        ShowError("Error", message);
        return;
    }
    ApplyEditorPalette();
}
