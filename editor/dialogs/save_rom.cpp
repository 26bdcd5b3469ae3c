#include "editor/dialogs/save_rom.h"

#include <cstddef>

#include "editor/dialogs/save_failure.h"
#include "editor/dialogs/question_box.h"
#include "editor/editor_state.h"
#include "editor/rom_file.h"
#include "editor/view/edit_history.h"
#include "platform/files/file_replace.h"

int WriteRomFile()
{
    return ReplaceFileContents(RomFilePath(), REPLACE_EXISTING_ONLY, RomData, static_cast<std::size_t>(RomSize));
}

bool SaveCommand()
{
    if (!AskYesNo("Save?"))
        return false;
    // What the file will hold must be the state the history marks saved.
    RecordRomChanges();
    if (WriteRomFile() != 0) {
        ShowSaveFailure("Unable to save to rom.");
        return false;
    }
    MarkRomSaved();
    return true;
}
