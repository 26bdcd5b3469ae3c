// map import: a picture of the map, as export draws it and edited outside,
// stored back into the tiles. Every cell is read first: each of its 8 x 8
// tiles un-flipped, its palette row taken away, and compared with the tile
// in the ROM; a tile whose cells were edited alike (or in one cell alone)
// takes the edit. Nothing is stored before every cell has passed, and the
// ROM is written as Save writes it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/dialogs/save_rom.h"
#include "editor/editor_state.h"
#include "editor/maps/map_tiles.h"
#include "kelptiles/maps/map_job.h"
#include "kelptiles/maps/picture_input.h"
#include "kelptiles/sheets/tile_sheet.h"
#include "kelptiles/tiles_messages.h"
#include "platform/host/headless/display_png.h"
#include "platform/host/png_reader.h"

namespace {

// An 8 x 8 tile of the picture and where it is.
struct PictureTile {
    int column, row;  // its cell, in entries
    int x, y;         // its top-left pixel
};

// What a tile of the ROM is to become: the first cell that edited it, and
// its pixels as stored.
struct TileEdit {
    bool edited = false;
    PictureTile from{};
    uint8_t pixels[MAP_TILE_PIXELS];
};

struct ImportWork {
    const MapJob* job;
    RomMap map;
    const WholePicture* pixels;
    uint32_t colors[256];  // what the palette on the display shows, for an RGB picture
    std::vector<TileEdit> edits = std::vector<TileEdit>(MAP_TILE_NUMBERS);
};

// "row 2 (colours 32-47)", for messages.
std::string RowText(const RomMap& map, int palette)
{
    const int base = MapRowBase(map.bitsPerPixel, palette), colors = MapRowColors(map.bitsPerPixel);
    return "palette row " + std::to_string(palette) + " (colours " + std::to_string(base) + "-" +
           std::to_string(base + colors - 1) + ")";
}

std::string CellText(const PictureTile& at)
{
    return "cell (" + std::to_string(at.column) + ", " + std::to_string(at.row) + ") at pixel (" +
           std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
}

// The colour an indexed picture's pixel gives, as shown in the cell: 0, or
// a colour of the entry's row (8 bits a pixel: any). -1 for any other.
int IndexedShown(const RomMap& map, const MapEntry& entry, uint8_t index)
{
    const int base = MapRowBase(map.bitsPerPixel, entry.palette);
    if (index == 0 || map.bitsPerPixel == 8 || (index >= base && index < base + MapRowColors(map.bitsPerPixel)))
        return index;
    return -1;
}

// The same for an RGB pixel: the colour the tile shows there now if it is
// that one (a colour two entries share is then not guessed at), else the
// first of the row's colours 1 on that is it, else colour 0. -1 when none.
int RgbShown(const ImportWork& work, const MapEntry& entry, uint32_t rgb, uint8_t now)
{
    if (work.colors[now] == rgb)
        return now;
    const int base = MapRowBase(work.map.bitsPerPixel, entry.palette);
    for (int color = 1; color < MapRowColors(work.map.bitsPerPixel); ++color)
        if (work.colors[base + color] == rgb)
            return base + color;
    return work.colors[0] == rgb ? 0 : -1;
}

size_t PixelAt(const WholePicture& pixels, int x, int y)
{
    return size_t(y) * size_t(pixels.layout.width) + size_t(x);
}

uint32_t RgbAt(const WholePicture& pixels, int x, int y)
{
    return pixels.RgbAt(PixelAt(pixels, x, y));
}

// A pixel that no colour of its cell's row gives.
int RefusePixel(const ImportWork& work, const PictureTile& at, const MapEntry& entry, int x, int y)
{
    const char* path = work.job->pngPath;
    if (work.pixels->layout.indexed) {
        const uint8_t index = work.pixels->IndexAt(PixelAt(*work.pixels, x, y));
        return TilesFailure("%s: pixel (%d, %d) is colour %d, outside %s of its %s; only those and colour 0 can "
                            "be stored.",
                            path, x, y, index, RowText(work.map, entry.palette).c_str(), CellText(at).c_str());
    }
    if (work.map.bitsPerPixel == 8)
        return TilesFailure("%s: pixel (%d, %d) is #%06X, a colour the palette does not hold.", path, x, y,
                            RgbAt(*work.pixels, x, y));
    return TilesFailure("%s: pixel (%d, %d) is #%06X, a colour neither %s of its %s nor colour 0 shows.", path, x, y,
                        RgbAt(*work.pixels, x, y), RowText(work.map, entry.palette).c_str(), CellText(at).c_str());
}

// The picture's tile at `at` as the cell shows it; 0, or TILES_FAILED.
int ReadShownTile(const ImportWork& work, const PictureTile& at, const MapEntry& entry,
                  const uint8_t now[MAP_TILE_PIXELS], uint8_t shown[MAP_TILE_PIXELS])
{
    for (int y = 0; y < MAP_TILE_SIDE; ++y)
        for (int x = 0; x < MAP_TILE_SIDE; ++x) {
            const int px = at.x + x, py = at.y + y;
            const int i = y * MAP_TILE_SIDE + x;
            const int color = work.pixels->layout.indexed
                                  ? IndexedShown(work.map, entry, work.pixels->IndexAt(PixelAt(*work.pixels, px, py)))
                                  : RgbShown(work, entry, RgbAt(*work.pixels, px, py), now[i]);
            if (color < 0)
                return RefusePixel(work, at, entry, px, py);
            shown[i] = static_cast<uint8_t>(color);
        }
    return 0;
}

// One 8 x 8 tile of the picture: nothing, an edit of its tile, or a refusal.
int TakePictureTile(ImportWork& work, const PictureTile& at, const MapEntry& entry, int tile)
{
    uint8_t stored[MAP_TILE_PIXELS], now[MAP_TILE_PIXELS], shown[MAP_TILE_PIXELS], edited[MAP_TILE_PIXELS];
    const bool inRom = entry.present && ReadMapTile(work.map, tile, stored);
    ShowMapTile(stored, entry, work.map.bitsPerPixel, now);
    if (int status = ReadShownTile(work, at, entry, now, shown); status != 0)
        return status;
    if (!inRom) {
        if (std::memcmp(shown, now, sizeof shown) == 0)
            return 0;
        if (!entry.present)
            return TilesFailure("%s: the %s lies past the end of %s, where the map has no entry; it can only stay "
                                "blank.",
                                work.job->pngPath, CellText(at).c_str(), RomPath);
        return TilesFailure("%s: the %s shows tile %03X, which lies past the end of %s; it can only stay blank.",
                            work.job->pngPath, CellText(at).c_str(), tile, RomPath);
    }
    StoreShownTile(shown, entry, work.map.bitsPerPixel, edited);
    if (std::memcmp(edited, stored, sizeof edited) == 0)
        return 0;
    TileEdit& edit = work.edits[size_t(tile)];
    if (!edit.edited) {
        edit.edited = true;
        edit.from = at;
        std::memcpy(edit.pixels, edited, sizeof edited);
        return 0;
    }
    if (std::memcmp(edit.pixels, edited, sizeof edited) == 0)
        return 0;
    return TilesFailure("%s: tile %03X is shown by the %s and the %s, edited differently; edit every cell that "
                        "shows it alike, or one alone.",
                        work.job->pngPath, tile, CellText(edit.from).c_str(), CellText(at).c_str());
}

// Every cell of the picture: 0 when all can be stored.
int ReadEdits(ImportWork& work)
{
    const RomMap& map = work.map;
    const int quarters = map.bigTiles ? 2 : 1, cell = MapCellPixels(map);
    for (int row = 0; row < MapRows(map); ++row)
        for (int column = 0; column < MapColumns(map); ++column) {
            const MapEntry entry = MapEntryAt(map, column, row);
            for (int down = 0; down < quarters; ++down)
                for (int across = 0; across < quarters; ++across) {
                    const PictureTile at = {column, row, column * cell + across * MAP_TILE_SIDE,
                                            row * cell + down * MAP_TILE_SIDE};
                    const int tile = MapQuarterTile(map, entry, across, down);
                    if (int status = TakePictureTile(work, at, entry, tile); status != 0)
                        return status;
                }
        }
    return 0;
}

std::string CountText(int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Stores the edits into RomData and writes the file; a dry run lists them
// and leaves both as they are.
int StoreEdits(const ImportWork& work)
{
    const MapJob& job = *work.job;
    const int tileBytes = TileBytes(work.map.bitsPerPixel);
    int tiles = 0, bytes = 0;
    for (int tile = 0; tile < MAP_TILE_NUMBERS; ++tile) {
        const TileEdit& edit = work.edits[size_t(tile)];
        if (!edit.edited)
            continue;
        uint8_t* at = RomData + MapTileOffset(work.map, tile);
        uint8_t encoded[64];
        EncodeMapTile(edit.pixels, work.map.bitsPerPixel, encoded);
        for (int b = 0; b < tileBytes; ++b)
            bytes += at[b] != encoded[b];
        ++tiles;
        if (job.dryRun)
            std::printf("%s: tile %03X at %s would change (%s).\n", RomPath, tile,
                        ShowOffset(at - RomData).text, CellText(edit.from).c_str());
        else
            std::memcpy(at, encoded, size_t(tileBytes));
    }
    const std::string counted = CountText(tiles, "tile", "tiles") + " (" + CountText(bytes, "byte", "bytes") + ")";
    if (job.dryRun) {
        std::printf("%s: %s would change; nothing was written.\n", RomPath, counted.c_str());
        return 0;
    }
    if (tiles == 0) {
        std::printf("%s: no tile changed; the file is as it was.\n", RomPath);
        return 0;
    }
    if (int error = WriteRomFile(); error != 0)
        return TilesFailure("%s could not be written (%s); it is as it was.", RomPath, std::strerror(error));
    std::printf("%s: %s changed.\n", RomPath, counted.c_str());
    return 0;
}

struct SizeCheck {
    const MapJob* job;
    RomMap map;
    int status = 0;
};

bool AcceptSize(void* context, int32_t width, int32_t height)
{
    auto* check = static_cast<SizeCheck*>(context);
    const RomMap& map = check->map;
    if (width == MapPixelWidth(map) && height == MapPixelHeight(map))
        return true;
    char size[MAP_SIZE_TEXT_SIZE];
    WriteMapSize(map, size);
    check->status = TilesFailure("%s is %d x %d pixels; the %s map of %s%s tiles is %d x %d.", check->job->pngPath,
                                 width, height, size, map.bigTiles ? "16 x 16 " : "", check->job->formatName,
                                 MapPixelWidth(map), MapPixelHeight(map));
    return false;
}

}  // namespace

int ImportMap(const MapJob& job)
{
    auto work = std::make_unique<ImportWork>();
    work->job = &job;
    work->map = MapOfJob(job);
    SizeCheck check{&job, work->map};
    WholePicture pixels;
    char why[256] = "";
    const PngReadHooks hooks = {.context = &check, .accept = AcceptSize};
    switch (ReadWholePicture(job.pngPath, hooks, &pixels, why, sizeof why)) {
    case PNG_READ_OK:
        break;
    case PNG_READ_REFUSED:
        return check.status;
    case PNG_READ_FAILED:
        return TilesFailure("%s: cannot be read as a PNG (%s).", job.pngPath, why);
    }
    work->pixels = &pixels;
    for (int i = 0; i < 256; ++i)
        work->colors[i] = PngPaletteColor(static_cast<uint8_t>(i));
    if (int status = ReadEdits(*work); status != 0)
        return status;
    return StoreEdits(*work);
}
