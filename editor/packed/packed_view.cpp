#include "editor/packed/packed_view.h"

#include <cstdio>

#include "editor/dialogs/message_box.h"
#include "editor/dialogs/save_failure.h"
#include "editor/dialogs/save_rom.h"
#include "editor/editing/edit_history.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/packed/compression_dialog.h"
#include "editor/packed/packed_block.h"
#include "editor/view/editor_frame.h"
#include "editor/view/screen_layout.h"
#include "gfx/display/font.h"
#include "gfx/display/image.h"
#include "gfx/gui/gui_colors.h"

namespace {

// The message boxes are at most 320 pixels wide: 39 characters show.
constexpr int MESSAGE_SIZE = 64;

void SayNoBlock(const Codec& codec, const UnpackResult& result)
{
    char title[MESSAGE_SIZE], message[MESSAGE_SIZE];
    std::snprintf(title, sizeof title, "No %s block here", codec.name);
    if (result.error == CODEC_NO_MEMORY)
        std::snprintf(message, sizeof message, "Out of memory.");
    else if (result.error == PACKED_NO_ROOM)
        std::snprintf(message, sizeof message, "It unpacks larger than the ROM.");
    else
        std::snprintf(message, sizeof message, "%s at +%zX", CodecErrorText(result.error), result.at);
    ShowError(title, message);
}

void SayNoFit(const PackedFit& fit)
{
    char message[MESSAGE_SIZE];
    if (fit.error == CODEC_NO_MEMORY)
        std::snprintf(message, sizeof message, "Out of memory.");
    else
        std::snprintf(message, sizeof message, "Needs %zu bytes; room for %zu.", fit.needs, fit.room);
    ShowError("Packed block too large", message);
}

// Packs the block into the ROM when it changed since it was last put there.
bool PutBackIfChanged()
{
    RecordChanges();
    if (!PackedBlockChanged())
        return true;
    const PackedFit fit = PutPackedBlockBack();
    if (fit.error != CODEC_OK) {
        SayNoFit(fit);
        return false;
    }
    return true;
}

void OpenBlockAtOffset()
{
    const Codec* codec = ChooseCompression();
    if (!codec)
        return;
    size_t size = 0;
    if (codec->needsSize && !AskUnpackedSize(&size))
        return;
    // Edits not yet recorded belong to the ROM's history.
    RecordChanges();
    UnpackResult result;
    if (OpenPackedBlock(*codec, RomOffset, size, &result) != CODEC_OK) {
        SayNoBlock(*codec, result);
        return;
    }
    if (SetEditHistoryAside() != 0) {
        ClosePackedBlock();
        return;
    }
    // A pick names bytes of the ROM; the view now shows the block's.
    EndTilePick();
}

}  // namespace

void PackedBlockKey()
{
    // The key's dialogs open on the view as the key left it, without the
    // pointer that the frame drew before the key: the desktop draws its own.
    DrawViewUnderPointer();
    if (PackedBlockOpen())
        LeavePackedBlock();
    else
        OpenBlockAtOffset();
}

bool LeavePackedBlock()
{
    if (!PackedBlockOpen())
        return true;
    if (!PutBackIfChanged())
        return false;
    ClosePackedBlock();
    EndTilePick();
    BringEditHistoryBack();
    // What the block put into the ROM is one change of it.
    RecordChanges();
    return true;
}

bool SavePackedRom()
{
    if (!PutBackIfChanged())
        return false;
    ShowPackedRom();
    SwapEditHistories();
    RecordChanges();
    const bool written = WriteRomFile() == 0;
    if (written)
        MarkRomSaved();
    SwapEditHistories();
    ShowPackedBlock();
    if (!written) {
        ShowSaveFailure("Unable to save to rom.");
        return false;
    }
    // The file holds the block as it is now.
    MarkRomSaved();
    return true;
}

void DrawPackedOffsetLine()
{
    PrintText(Screen, FieldFont, "%.6X:%.4X H:%d", STATUS_X, STATUS_LINE1_Y, GuiWhite, OpenBlock.offset, RomOffset,
              CurrentTileFormat().getHeight());
}

void DrawPackedFormatLine()
{
    const char* name = CurrentTileFormat().name;
    PrintText(Screen, FieldFont, "%s %s", STATUS_X, STATUS_LINE3_Y, GuiWhite, name ? name : "",
              OpenBlock.codec->name);
}
