// import: a picture laid out as export lays it out, checked whole, then its
// tiles stored with the format's store into the ROM in memory, and the ROM
// written as Save writes it. Nothing reaches the file before every check
// has passed and every tile is stored.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/dialogs/save_rom.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "kelptiles/packing/sheet_block.h"
#include "kelptiles/progress_line.h"
#include "kelptiles/sheets/picture_colors.h"
#include "kelptiles/sheets/tile_sheet.h"
#include "kelptiles/sheets/tiles_commands.h"
#include "kelptiles/tiles_session.h"
#include "platform/host/png_reader.h"
#include "platform/memory.h"

namespace {

// The picture's tiles and what they go to: the sheet takes its columns from
// the picture's width and its count from --tiles, or from the picture and
// the ROM.
struct ImportPlan {
    const TilesOptions* options = nullptr;
    TileSheet sheet;
    int32_t inRom = 0;          // whole tiles from the offset to the ROM's end
    int64_t pictureTiles = 0;
    int status = 0;             // why the picture was refused
};

// What limits the count of tiles, for messages.
std::string LimitText(const ImportPlan& plan)
{
    const std::string count = std::to_string(plan.sheet.tiles);
    if (plan.options->tiles)
        return "the " + count + " tiles of --tiles";
    return "the " + count + " whole " + SheetFormatName(plan.sheet) + " tiles " + RomPath + " holds from offset " +
           ShowOffset(plan.sheet.offset).text;
}

// The layout a picture of `width` x `height` pixels stands for, or a
// refusal: whole tiles, --columns if given, and no more tiles than the
// count but blank ones filling out the last row, as export leaves it.
int PlanFromSize(ImportPlan* plan, int32_t width, int32_t height)
{
    const TilesOptions& options = *plan->options;
    TileSheet& sheet = plan->sheet;
    if (width % sheet.tileWidth != 0 || height % sheet.tileHeight != 0)
        return TilesFailure("%s: %d x %d pixels are no whole number of %d x %d tiles.", options.pngPath, width,
                            height, sheet.tileWidth, sheet.tileHeight);
    if (options.columnsGiven && width != options.columns * sheet.tileWidth)
        return TilesFailure("%s is %d pixels wide; --columns %d makes pictures %d wide.", options.pngPath, width,
                            options.columns, options.columns * sheet.tileWidth);
    // A wider picture would hold more than any export writes, and a blank
    // last row of it could be as large as any.
    if (width / sheet.tileWidth > MAX_COLUMNS)
        return TilesFailure("%s is %d pixels wide, more than %d tiles a row.", options.pngPath, width, MAX_COLUMNS);
    sheet.columns = width / sheet.tileWidth;
    plan->pictureTiles = int64_t{sheet.columns} * (height / sheet.tileHeight);
    if (options.tiles && plan->pictureTiles < options.tiles)
        return TilesFailure("%s holds %lld tiles; --tiles asks for %d.", options.pngPath,
                            static_cast<long long>(plan->pictureTiles), options.tiles);
    sheet.tiles =
        options.tiles ? options.tiles : static_cast<int32_t>(std::min<int64_t>(plan->pictureTiles, plan->inRom));
    if (plan->pictureTiles - sheet.tiles >= sheet.columns)
        return TilesFailure("%s holds %lld tiles, more than %s (tile %d is at pixel (%d, %lld)).", options.pngPath,
                            static_cast<long long>(plan->pictureTiles), LimitText(*plan).c_str(), sheet.tiles,
                            sheet.TileX(sheet.tiles), static_cast<long long>(sheet.TileY(sheet.tiles)));
    return 0;
}

bool AcceptSize(void* context, int32_t width, int32_t height)
{
    auto* plan = static_cast<ImportPlan*>(context);
    plan->status = PlanFromSize(plan, width, height);
    return plan->status == 0;
}

void RowsRead(void* context, int64_t done, int64_t total)
{
    (void)context;
    ShowProgress(done, total);
}

// Whether any byte of the eight in `word` is above `limit` (below 128):
// adding 127 - limit sets a byte's top bit when it is above the limit, and
// a byte that has it already is above it. A carry into the next byte only
// ever adds a false alarm, which the exact search then clears.
bool AnyByteAbove(uint64_t word, uint8_t limit)
{
    constexpr uint64_t ONES = 0x0101010101010101u;
    return ((word + ONES * (127u - limit)) | word) & (ONES * 0x80u);
}

// The first pixel of `row` from `from` to `to` above `limit`, or -1.
int32_t FirstAbove(const uint8_t* row, int32_t from, int32_t to, int32_t limit)
{
    if (limit >= 255 || from >= to)
        return -1;
    if (limit < 0)
        return from;
    const auto highest = static_cast<uint8_t>(limit);
    // Most rows are good: eight pixels at a time say so, and only a row
    // that may hold a bad one is searched pixel by pixel.
    bool maybe = false;
    int32_t x = from;
    if (highest < 128)
        for (; x + 8 <= to && !maybe; x += 8) {
            uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            maybe = AnyByteAbove(word, highest);
        }
    if (!maybe && x == to)
        return -1;
    for (x = from; x < to; ++x)
        if (row[x] > highest)
            return x;
    return -1;
}

// Every pixel of the tiles to store within the format's colours, and every
// pixel of the last row's filling colour 0; the first one that is not, in
// reading order, is named.
int CheckColors(const ImportPlan& plan, const uint8_t* indexes)
{
    const TileSheet& sheet = plan.sheet;
    const int32_t maxColor = FormatTable[sheet.slot].maxColor;
    const size_t width = size_t(sheet.Width());
    for (int64_t y = 0; y < sheet.Height(); ++y) {
        const uint8_t* row = indexes + width * size_t(y);
        const int32_t firstTile = static_cast<int32_t>(y / sheet.tileHeight) * sheet.columns;
        const int32_t stored = std::clamp(sheet.tiles - firstTile, 0, sheet.columns) * sheet.tileWidth;
        if (int32_t x = FirstAbove(row, 0, stored, maxColor); x >= 0)
            return TilesFailure("%s: pixel (%d, %lld) is colour %d, above %d, the highest of %s.",
                                plan.options->pngPath, x, static_cast<long long>(y), row[x], maxColor,
                                SheetFormatName(sheet));
        if (int32_t x = FirstAbove(row, stored, sheet.Width(), 0); x >= 0)
            return TilesFailure("%s: pixel (%d, %lld) is colour %d in tile %d, past %s; only colour 0 may "
                                "fill the last row.",
                                plan.options->pngPath, x, static_cast<long long>(y), row[x],
                                firstTile + x / sheet.tileWidth, LimitText(plan).c_str());
    }
    return 0;
}

// Stores every tile of the picture into RomData.
int StoreTiles(const ImportPlan& plan, const uint8_t* indexes)
{
    const TileSheet& sheet = plan.sheet;
    BeginProgressStep("storing tiles");
    const size_t width = size_t(sheet.Width());
    // Each tile fills the same corner; the rest stays 0.
    uint8_t tile[EDIT_TILE_SIZE] = {};
    for (int32_t i = 0; i < sheet.tiles; ++i) {
        const uint8_t* at = indexes + size_t(sheet.TileY(i)) * width + size_t(sheet.TileX(i));
        for (int32_t r = 0; r < sheet.tileHeight; ++r)
            std::memcpy(tile + r * EDIT_TILE_STRIDE, at + size_t(r) * width, size_t(sheet.tileWidth));
        if (!StoreSheetTile(sheet, i, tile)) {
            ReportExtensionFaults((std::string(RomPath) + " is as it was").c_str());
            return TILES_FAILED;
        }
        ShowProgress(i + 1, sheet.tiles);
    }
    return 0;
}

struct Changes {
    int64_t tiles = 0;
    int64_t bytes = 0;
};

// What storing changed: every byte of the ROM that differs (a format may
// store beyond its tile), and the tiles of the sheet whose bytes differ.
Changes CountChanges(const TileSheet& sheet, const uint8_t* before)
{
    Changes changes;
    for (int32_t i = 0; i < sheet.tiles; ++i) {
        const size_t start = size_t(sheet.offset) + size_t(i) * size_t(sheet.tileBytes);
        changes.tiles += std::memcmp(before + start, RomData + start, size_t(sheet.tileBytes)) != 0;
    }
    // Most of the ROM is as it was: whole blocks are compared first.
    constexpr size_t BLOCK = 4096;
    for (size_t start = 0; start < size_t(RomSize); start += BLOCK) {
        const size_t length = std::min(BLOCK, size_t(RomSize) - start);
        if (std::memcmp(before + start, RomData + start, length) == 0)
            continue;
        int32_t differing = 0;
        for (size_t b = start; b < start + length; ++b)
            differing += before[b] != RomData[b];
        changes.bytes += differing;
    }
    return changes;
}

std::string CountText(int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The ROM in memory written over the file as Save writes it, or left alone
// for --dry-run or when nothing changed.
int WriteChanges(const TilesOptions& options, const Changes& changes)
{
    // A packed block goes back into the ROM first (--compression).
    if (int status = PutSheetBlockBack(options, changes.bytes != 0); status != 0)
        return status;
    const std::string counted = CountText(changes.tiles, "tile", "tiles") + " (" +
                                CountText(changes.bytes, "byte", "bytes") + ")";
    if (options.dryRun) {
        EndProgress();
        std::printf("%s: %s would change; nothing was written.\n", RomPath, counted.c_str());
        return 0;
    }
    if (changes.bytes == 0) {
        EndProgress();
        std::printf("%s: no tile changed; the file is as it was.\n", RomPath);
        return 0;
    }
    BeginProgressStep((std::string("writing ") + RomPath).c_str());
    if (int error = WriteRomFile(); error != 0)
        return TilesFailure("%s could not be written (%s); it is as it was.", RomPath, std::strerror(error));
    EndProgress();
    std::printf("%s: %s changed.\n", RomPath, counted.c_str());
    return 0;
}

// Checks the picture's colours, stores its tiles, and writes what changed.
int ImportPicture(const ImportPlan& plan, const PngPixels& pixels)
{
    const uint8_t* indexes = nullptr;
    uint8_t* owned = nullptr;
    if (int status = PictureIndexes(plan.options->pngPath, pixels, &indexes, &owned); status != 0)
        return status;
    int status = CheckColors(plan, indexes);
    auto* before = status == 0 ? static_cast<uint8_t*>(AllocateMemory(size_t(RomSize))) : nullptr;
    if (status == 0 && !before)
        status = TilesFailure("Out of memory.");
    if (status == 0) {
        std::memcpy(before, RomData, size_t(RomSize));
        status = StoreTiles(plan, indexes);
    }
    if (status == 0)
        status = WriteChanges(*plan.options, CountChanges(plan.sheet, before));
    FreeMemory(before);
    FreeMemory(owned);
    return status;
}

}  // namespace

int ImportTiles(const TilesOptions& options)
{
    ImportPlan plan;
    plan.options = &options;
    if (int status = ChooseTileSheet(options, &plan.sheet); status != 0)
        return status;
    if (int status = CountTilesInRom(options, plan.sheet, &plan.inRom); status != 0)
        return status;
    BeginProgressStep((std::string("reading ") + options.pngPath).c_str());
    PngPixels pixels;
    char why[256] = "";
    const PngReadHooks hooks = {.context = &plan, .accept = AcceptSize, .progress = RowsRead};
    switch (ReadPngPixels(options.pngPath, hooks, &pixels, why, sizeof why)) {
    case PNG_READ_OK:
        break;
    case PNG_READ_REFUSED:
        return plan.status;
    case PNG_READ_FAILED:
        return TilesFailure("%s: cannot be read as a PNG (%s).", options.pngPath, why);
    }
    return ImportPicture(plan, pixels);
}
