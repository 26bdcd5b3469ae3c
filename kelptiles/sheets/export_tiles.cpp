// export: the sheet's tiles, each as the format's pick decodes it, into one
// picture of colour indexes, written as an indexed PNG with the palette on
// the display.
#include <cstring>
#include <string>

#include "editor/editor_state.h"
#include "kelptiles/progress_line.h"
#include "kelptiles/same_file.h"
#include "kelptiles/sheets/tile_sheet.h"
#include "kelptiles/sheets/tiles_commands.h"
#include "kelptiles/tiles_session.h"
#include "platform/host/headless/display_png.h"
#include "platform/memory.h"

namespace {

// PNG counts rows in 31 bits.
constexpr int64_t MOST_PICTURE_ROWS = 0x7FFFFFFF;

// The count of tiles: --tiles, or every whole tile to the ROM's end.
int CountTiles(const TilesOptions& options, TileSheet* sheet)
{
    int32_t inRom = 0;
    if (int status = CountTilesInRom(options, *sheet, &inRom); status != 0)
        return status;
    sheet->tiles = options.tiles ? options.tiles : inRom;
    if (sheet->Height() > MOST_PICTURE_ROWS)
        return TilesFailure("%d tiles in %d columns make a picture higher than PNG allows; give more --columns.",
                            sheet->tiles, sheet->columns);
    return 0;
}

// Decodes every tile of the sheet into `pixels` (Width() bytes a row,
// cleared to colour 0 beforehand).
int PickTiles(const TileSheet& sheet, uint8_t* pixels)
{
    BeginProgressStep("reading tiles");
    const size_t width = size_t(sheet.Width());
    uint8_t tile[EDIT_TILE_SIZE];
    for (int32_t i = 0; i < sheet.tiles; ++i) {
        if (!PickSheetTile(sheet, i, tile)) {
            ReportExtensionFaults("no picture was written");
            return TILES_FAILED;
        }
        uint8_t* at = pixels + size_t(sheet.TileY(i)) * width + size_t(sheet.TileX(i));
        for (int32_t r = 0; r < sheet.tileHeight; ++r)
            std::memcpy(at + size_t(r) * width, tile + r * EDIT_TILE_STRIDE, size_t(sheet.tileWidth));
        ShowProgress(i + 1, sheet.tiles);
    }
    return 0;
}

void RowsWritten(void* context, int32_t rows)
{
    ShowProgress(rows, static_cast<const TileSheet*>(context)->Height());
}

int WritePicture(const char* path, const TileSheet& sheet, const uint8_t* pixels)
{
    const std::string step = std::string("writing ") + path;
    BeginProgressStep(step.c_str());
    const IndexedPicture picture = {.width = sheet.Width(), .height = static_cast<int32_t>(sheet.Height()),
                                    .pitch = size_t(sheet.Width()), .pixels = pixels};
    if (WriteIndexedPng(path, picture, RowsWritten, const_cast<TileSheet*>(&sheet)) != 0)
        return TilesFailure("%s was not written: %s", path, DisplayPngFailure());
    return 0;
}

}  // namespace

int ExportTiles(const TilesOptions& options)
{
    TileSheet sheet;
    if (int status = ChooseTileSheet(options, &sheet); status != 0)
        return status;
    sheet.columns = options.columns;
    if (int status = CountTiles(options, &sheet); status != 0)
        return status;
    if (SameFile(options.pngPath, RomPath))
        return TilesFailure("%s is the ROM itself; the picture needs a name of its own.", options.pngPath);
    const size_t size = size_t(sheet.Width()) * size_t(sheet.Height());
    auto* pixels = static_cast<uint8_t*>(AllocateMemory(size));
    if (!pixels)
        return TilesFailure("Out of memory for a picture of %d x %lld pixels.", sheet.Width(),
                            static_cast<long long>(sheet.Height()));
    // The last row's cells past the last tile stay colour 0.
    std::memset(pixels, 0, size);
    int status = PickTiles(sheet, pixels);
    if (status == 0)
        status = WritePicture(options.pngPath, sheet, pixels);
    FreeMemory(pixels);
    return status;
}
