#include "kelptiles/sheets/tile_sheet.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/formats/tile_format.h"
#include "kelptiles/format_choice.h"
#include "kelptiles/tiles_messages.h"
#include "kelptiles/tiles_session.h"

namespace {

const TileFormat& SheetFormat(const TileSheet& sheet)
{
    return FormatTable[sheet.slot];
}

// Where tile `index` starts in the ROM.
int32_t TileOffset(const TileSheet& sheet, int32_t index)
{
    return static_cast<int32_t>(sheet.offset + int64_t{index} * sheet.tileBytes);
}

// Whether the format's last call faulted: then it is gone, and the fault
// is reported as the end of the run.
bool Faulted(const char* outcome)
{
    return ExtensionFaultWaiting() && ReportExtensionFaults(outcome);
}

// The height the format keeps after being asked for --height.
int SetTileHeight(const TilesOptions& options, const TileFormat& format)
{
    if (!options.height)
        return 0;
    format.setHeight(options.height);
    const int32_t kept = format.getHeight();
    if (Faulted("nothing was done"))
        return TILES_FAILED;
    if (kept != options.height)
        return TilesMisuse("--height %d: %s tiles are %d high", options.height, format.name ? format.name : "its",
                           kept);
    return 0;
}

}  // namespace

const char* SheetFormatName(const TileSheet& sheet)
{
    const char* name = SheetFormat(sheet).name;
    return name ? name : "";
}

int32_t TileSheet::TilesInRom() const
{
    return offset < RomSize ? (RomSize - offset) / tileBytes : 0;
}

int ChooseTileSheet(const TilesOptions& options, TileSheet* sheet)
{
    const int slot = FindTileFormat(options.format);
    if (slot < 0)
        return TilesMisuse("--format %s: no such format (kelp has %s)", options.format, ListTileFormats().c_str());
    CurrentFormat = slot;
    const TileFormat& format = FormatTable[slot];
    if (int status = SetTileHeight(options, format); status != 0)
        return status;
    sheet->slot = slot;
    sheet->tileWidth = format.getWidth();
    sheet->tileHeight = format.getHeight();
    sheet->tileBytes = format.tileBytes();
    if (Faulted("nothing was done"))
        return TILES_FAILED;
    if (sheet->tileWidth < 1 || sheet->tileWidth > MAX_TILE_SIZE || sheet->tileHeight < 1 ||
        sheet->tileHeight > MAX_TILE_SIZE || sheet->tileBytes < 1) {
        return TilesFailure("%s: its tiles are %d x %d pixels in %d bytes; kelptiles takes 1 to %d pixels each way.",
                            format.name ? format.name : options.format, sheet->tileWidth, sheet->tileHeight,
                            sheet->tileBytes, MAX_TILE_SIZE);
    }
    sheet->offset = options.offset;
    if (options.offset > RomSize) {
        return TilesFailure("--offset %s is past the end of %s (the file ends at %s).", ShowOffset(options.offset).text,
                            RomPath, ShowOffset(RomSize).text);
    }
    return 0;
}

int CountTilesInRom(const TilesOptions& options, const TileSheet& sheet, int32_t* inRom)
{
    *inRom = sheet.TilesInRom();
    if (*inRom == 0)
        return TilesFailure("%s holds no whole %s tile from offset %s to its end.", RomPath, SheetFormatName(sheet),
                            ShowOffset(sheet.offset).text);
    if (options.tiles > *inRom)
        return TilesFailure("--tiles %d: %s holds %d whole %s tiles from offset %s.", options.tiles, RomPath, *inRom,
                            SheetFormatName(sheet), ShowOffset(sheet.offset).text);
    return 0;
}

bool PickSheetTile(const TileSheet& sheet, int32_t index, uint8_t* tile)
{
    PickTileAt(sheet.slot, TileOffset(sheet, index), tile);
    return !ExtensionFaultWaiting();
}

bool StoreSheetTile(const TileSheet& sheet, int32_t index, const uint8_t* tile)
{
    StoreTileAt(sheet.slot, TileOffset(sheet, index), tile);
    return !ExtensionFaultWaiting();
}

OffsetText ShowOffset(int64_t offset)
{
    OffsetText shown;
    std::snprintf(shown.text, sizeof shown.text, "%.6llX", static_cast<unsigned long long>(offset));
    return shown;
}
