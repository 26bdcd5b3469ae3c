#include "editor/dialogs/save_rom.h"

#include <cstddef>

#include "editor/dialogs/save_failure.h"
#include "editor/dialogs/question_box.h"
#include "editor/editor_state.h"
#include "editor/editing/edit_history.h"
#include "editor/packed/packed_block.h"
#include "editor/packed/packed_view.h"
#include "editor/rom_file.h"
#include "platform/files/file_replace.h"

int WriteRomFile()
{
    return ReplaceFileContents(RomFilePath(), REPLACE_EXISTING_ONLY, RomData, static_cast<std::size_t>(RomSize));
}

bool SaveCommand()
{
    if (!AskYesNo("Save?"))
        return false;
    if (PackedBlockOpen())
        return SavePackedRom();
    // What the file will hold must be the state the history marks saved.
    RecordChanges();
    if (WriteRomFile() != 0) {
        ShowSaveFailure("Unable to save to rom.");
        return false;
    }
    MarkRomSaved();
    return true;
}
