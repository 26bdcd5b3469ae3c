// map export: the whole map drawn by the map drawer into one picture of
// colour indexes, written as an indexed PNG with the palette on the display
// (as export's), and a line saying what it shows.
#include <cstdio>
#include <memory>
#include <string>

#include "editor/editor_state.h"
#include "editor/maps/map_pixels.h"
#include "kelptiles/maps/map_job.h"
#include "kelptiles/same_file.h"
#include "kelptiles/sheets/tile_sheet.h"
#include "kelptiles/tiles_messages.h"
#include "platform/host/headless/display_png.h"

namespace {

// The entries of the map that name a tile (or, of 16 x 16 tiles, a
// quarter) past the ROM's end.
int EntriesWithoutTiles(const RomMap& map)
{
    int count = 0;
    const int quarters = map.bigTiles ? 2 : 1;
    for (int row = 0; row < MapRows(map); ++row)
        for (int column = 0; column < MapColumns(map); ++column) {
            const MapEntry entry = MapEntryAt(map, column, row);
            bool missing = false;
            for (int down = 0; down < quarters && entry.present; ++down)
                for (int across = 0; across < quarters; ++across)
                    missing |= MapTileOffset(map, MapQuarterTile(map, entry, across, down)) < 0;
            count += missing;
        }
    return count;
}

void SayPicture(const char* path, const RomMap& map, const char* formatName)
{
    char size[MAP_SIZE_TEXT_SIZE];
    WriteMapSize(map, size);
    std::printf("%s: the %s map at %s, %s%s tiles from %s, %d x %d pixels.\n", path, size,
                ShowOffset(map.mapAt).text, map.bigTiles ? "16 x 16 " : "", formatName, ShowOffset(map.tilesAt).text,
                MapPixelWidth(map), MapPixelHeight(map));
    const int64_t inRom = (int64_t{map.romSize} - map.mapAt) / 2;
    if (inRom < MapEntries(map))
        std::printf("%s: the ROM ends after %lld of the map's %d entries; the rest show blank.\n", path,
                    static_cast<long long>(inRom), MapEntries(map));
    if (const int count = EntriesWithoutTiles(map))
        std::printf("%s: %d %s past the ROM's end, drawn as colour 0.\n", path, count,
                    count == 1 ? "entry names a tile" : "entries name tiles");
}

}  // namespace

int ExportMap(const MapJob& job)
{
    if (SameFile(job.pngPath, RomPath))
        return TilesFailure("%s is the ROM itself; the picture needs a name of its own.", job.pngPath);
    const RomMap map = MapOfJob(job);
    const int width = MapPixelWidth(map), height = MapPixelHeight(map);
    auto pixels = std::make_unique<uint8_t[]>(size_t(width) * size_t(height));
    DrawMapPixels(map, 0, 0, width, height, pixels.get(), size_t(width));
    const IndexedPicture picture = {.width = width, .height = height, .pitch = size_t(width), .pixels = pixels.get()};
    if (WriteIndexedPng(job.pngPath, picture) != 0)
        return TilesFailure("%s was not written: %s", job.pngPath, DisplayPngFailure());
    SayPicture(job.pngPath, map, job.formatName);
    return 0;
}
