#include "editor/editing/desktop_clipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/dialogs/message_box.h"
#include "editor/editing/edit_grid.h"
#include "editor/editing/picture_indexes.h"
#include "editor/editing/tile_editing.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/view/editor_frame.h"
#include "platform/host/headless/display_png.h"
#include "platform/host/host_clipboard.h"
#include "platform/host/png_reader.h"
#include "platform/memory.h"

namespace {

// A box over the view as it stands, without the pointer the frame drew.
void Tell(const char* title, const char* message)
{
    DrawViewUnderPointer();
    ShowError(title, message);
}

void TellPaste(const char* message)
{
    Tell("Paste", message);
}

// The bytes the current format's store writes for `tile`, stored at the
// ROM's start and read back; the ROM is then put back whole from `kept`, its
// copy, for a store may write anywhere (an extension's does as it likes).
// False when the format went away (an extension that faulted in its store).
bool StoredBytes(const uint8_t* tile, const uint8_t* kept, std::vector<uint8_t>* bytes)
{
    const int slot = CurrentFormat;
    StoreTileAt(slot, 0, tile);
    const bool there = CurrentFormat == slot && FormatTable[slot].draw;
    const int32_t size = std::min(ShownTileBytes(FormatTable[slot]), RomSize);
    if (there)
        bytes->assign(RomData, RomData + size);
    std::memcpy(RomData, kept, static_cast<size_t>(RomSize));
    return there;
}

void AppendHexLine(const std::vector<uint8_t>& bytes, std::string* text)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", bytes[i]);
        *text += pair;
    }
    *text += '\n';
}

struct GridSize {
    int32_t width, height;
};

bool FitsTheGrid(void* context, int32_t width, int32_t height)
{
    const auto* size = static_cast<const GridSize*>(context);
    return width == size->width && height == size->height;
}

// The colour index of each pixel of the picture `reader` reads into
// `indexes`, row by row, as kelptiles' import reads them; false after
// saying which pixel is not a colour the format holds.
bool ReadIndexes(PngReader* reader, const PngLayout& layout, std::vector<uint8_t>* indexes)
{
    const size_t width = size_t(layout.width);
    indexes->resize(width * size_t(layout.height));
    std::vector<uint8_t> row(layout.RowBytes());
    PictureColors colors;
    ChoosePictureColors(layout, &colors);
    char message[64], why[128];
    for (int32_t y = 0; y < layout.height; ++y) {
        uint8_t* out = indexes->data() + width * size_t(y);
        PictureColorMiss miss;
        if (!ReadPngRows(reader, row.data(), 1, why, sizeof why)) {
            TellPaste("The clipboard's picture is damaged.");
            return false;
        }
        if (RowPictureIndexes(layout, colors, row.data(), out, &miss))
            continue;
        if (miss.entry >= 0)
            std::snprintf(message, sizeof message, "Pixel %d,%d is entry %d of %d.", miss.x, y, miss.entry,
                          layout.paletteSize);
        else
            std::snprintf(message, sizeof message, "Pixel %d,%d is %s: not in palette.", miss.x, y, miss.color.data());
        TellPaste(message);
        return false;
    }
    const int32_t highest = CurrentTileFormat().maxColor;
    for (size_t i = 0; i < indexes->size(); ++i) {
        if ((*indexes)[i] <= highest)
            continue;
        std::snprintf(message, sizeof message, "Pixel %d,%d is colour %d, above %d.", int(i % width), int(i / width),
                      (*indexes)[i], highest);
        TellPaste(message);
        return false;
    }
    return true;
}

// Why the clipboard gave no picture, or null when it gave one.
const char* TakeFailure(HostClipboardResult result)
{
    switch (result) {
    case HOST_CLIPBOARD_OK:
        return nullptr;
    case HOST_CLIPBOARD_NONE:
        return "There is no desktop clipboard here.";
    case HOST_CLIPBOARD_NO_PICTURE:
    case HOST_CLIPBOARD_REFUSED:
        return "The clipboard holds no picture.";
    case HOST_CLIPBOARD_TOO_LARGE:
        return "The clipboard's picture is too large.";
    case HOST_CLIPBOARD_NO_ANSWER:
        return "The clipboard's owner did not answer.";
    }
    return "The clipboard holds no picture.";
}

}  // namespace

std::string GridTilesText()
{
    std::string text;
    if (!RomData || RomSize <= 0)
        return text;
    // Without the room for a copy of the ROM there is no text: the picture
    // goes alone.
    auto* kept = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(RomSize)));
    if (!kept)
        return text;
    std::memcpy(kept, RomData, static_cast<size_t>(RomSize));
    const EditGrid grid = CurrentEditGrid();
    const int32_t shown = RomOffset;
    uint8_t tile[EDIT_TILE_SIZE];
    std::vector<uint8_t> bytes;
    bool there = true;
    for (int32_t j = 0; j < grid.tiles && there; ++j) {
        for (int32_t i = 0; i < grid.tiles && there; ++i) {
            TileOfGrid(grid, i, j, tile);
            there = StoredBytes(tile, kept, &bytes);
            if (there)
                AppendHexLine(bytes, &text);
        }
    }
    FreeMemory(kept);
    RomOffset = shown;
    FollowTilePick();
    return text;
}

void CopyToDesktopCommand()
{
    CopyEditTile();
    const EditGrid grid = CurrentEditGrid();
    if (grid.width <= 0 || grid.height <= 0)
        return;
    const IndexedPicture picture = {.width = grid.width, .height = grid.height,
                                    .pitch = static_cast<size_t>(grid.stride), .pixels = grid.cells};
    std::vector<uint8_t> png;
    if (EncodeIndexedPng(picture, &png) != 0) {
        Tell("Copy", "Unable to make the picture.");
        return;
    }
    if (PutHostClipboard(png, GridTilesText()) == HOST_CLIPBOARD_REFUSED)
        Tell("Copy", "The desktop's clipboard refused it.");
}

void PasteFromDesktopCommand()
{
    std::vector<uint8_t> png;
    if (const char* failure = TakeFailure(TakeHostClipboardPicture(&png))) {
        TellPaste(failure);
        return;
    }
    const EditGrid grid = CurrentEditGrid();
    GridSize size = {grid.width, grid.height};
    const PngReadHooks hooks = {.context = &size, .accept = FitsTheGrid};
    PngReader* reader = nullptr;
    PngLayout layout;
    char why[128];
    const PngReadResult read = OpenPngReaderOnBytes(png.data(), png.size(), hooks, &reader, &layout, why, sizeof why);
    if (read == PNG_READ_FAILED) {
        TellPaste("The clipboard's picture is damaged.");
        return;
    }
    if (read == PNG_READ_REFUSED) {
        char message[64];
        std::snprintf(message, sizeof message, "%d x %d picture, %d x %d grid.", layout.width, layout.height,
                      grid.width, grid.height);
        TellPaste(message);
        return;
    }
    std::vector<uint8_t> indexes;
    const bool taken = ReadIndexes(reader, layout, &indexes);
    ClosePngReader(reader);
    if (!taken)
        return;
    for (int32_t y = 0; y < grid.height; ++y)
        std::memcpy(&grid.At(0, y), indexes.data() + size_t(y) * size_t(grid.width), size_t(grid.width));
}
