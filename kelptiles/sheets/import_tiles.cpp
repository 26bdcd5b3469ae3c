// import: a picture laid out as export lays it out, read a row of tiles at a
// time: each row checked, then its tiles stored with the format's store
// into the ROM in memory; the ROM is then written as Save writes it.
// Nothing reaches the file before every check has passed and every tile is
// stored, and what is held beside the ROM is a few rows of the picture.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/dialogs/save_rom.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/packed/packed_block.h"
#include "editor/rom_file.h"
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

// Row `y` of the picture, as colour indexes: every pixel of the tiles to
// store within the format's colours, and every pixel of the last row's
// filling colour 0; the first one that is not is named.
int CheckRow(const ImportPlan& plan, const uint8_t* row, int64_t y)
{
    const TileSheet& sheet = plan.sheet;
    const int32_t maxColor = FormatTable[sheet.slot].maxColor;
    const int32_t firstTile = static_cast<int32_t>(y / sheet.tileHeight) * sheet.columns;
    const int32_t stored = std::clamp(sheet.tiles - firstTile, 0, sheet.columns) * sheet.tileWidth;
    if (int32_t x = FirstAbove(row, 0, stored, maxColor); x >= 0)
        return TilesFailure("%s: pixel (%d, %lld) is colour %d, above %d, the highest of %s.", plan.options->pngPath,
                            x, static_cast<long long>(y), row[x], maxColor, SheetFormatName(sheet));
    if (int32_t x = FirstAbove(row, stored, sheet.Width(), 0); x >= 0)
        return TilesFailure("%s: pixel (%d, %lld) is colour %d in tile %d, past %s; only colour 0 may "
                            "fill the last row.",
                            plan.options->pngPath, x, static_cast<long long>(y), row[x],
                            firstTile + x / sheet.tileWidth, LimitText(plan).c_str());
    return 0;
}

// Stores the tiles of row `tileRow` of the sheet, whose pixels `indexes`
// holds (tileHeight rows of the picture), into RomData.
int StoreTileRow(const ImportPlan& plan, const uint8_t* indexes, int32_t tileRow)
{
    const TileSheet& sheet = plan.sheet;
    const size_t width = size_t(sheet.Width());
    // Each tile fills the same corner; the rest stays 0.
    uint8_t tile[EDIT_TILE_SIZE] = {};
    const int32_t first = tileRow * sheet.columns;
    const int32_t last = std::min(first + sheet.columns, sheet.tiles);
    for (int32_t i = first; i < last; ++i) {
        const uint8_t* at = indexes + size_t(sheet.TileX(i));
        for (int32_t r = 0; r < sheet.tileHeight; ++r)
            std::memcpy(tile + r * EDIT_TILE_STRIDE, at + size_t(r) * width, size_t(sheet.tileWidth));
        if (!StoreSheetTile(sheet, i, tile)) {
            ReportExtensionFaults((std::string(RomPath) + " is as it was").c_str());
            return TILES_FAILED;
        }
    }
    return 0;
}

// What a row of tiles of the picture needs while it is read: its rows as
// the file holds them, and as colour indexes.
struct TileRowBuffers {
    uint8_t* rows = nullptr;
    uint8_t* indexes = nullptr;

    bool Allocate(const PngLayout& layout, const TileSheet& sheet)
    {
        rows = static_cast<uint8_t*>(AllocateMemory(layout.RowBytes() * size_t(sheet.tileHeight)));
        indexes = static_cast<uint8_t*>(AllocateMemory(size_t(sheet.Width()) * size_t(sheet.tileHeight)));
        return rows && indexes;
    }
    ~TileRowBuffers()
    {
        FreeMemory(rows);
        FreeMemory(indexes);
    }
};

// Reads the picture a row of tiles at a time: each row's colours, checked,
// then its tiles stored. Only a few rows of the picture are ever held.
int StorePicture(const ImportPlan& plan, PngReader* reader, const PngLayout& layout, const PictureColors& colors)
{
    const TileSheet& sheet = plan.sheet;
    TileRowBuffers buffers;
    if (!buffers.Allocate(layout, sheet))
        return TilesFailure("Out of memory for the rows of %s.", plan.options->pngPath);
    const size_t rowBytes = layout.RowBytes(), width = size_t(sheet.Width());
    char why[256] = "";
    for (int32_t tileRow = 0; tileRow < sheet.Rows(); ++tileRow) {
        if (!ReadPngRows(reader, buffers.rows, sheet.tileHeight, why, sizeof why))
            return TilesFailure("%s: cannot be read as a PNG (%s).", plan.options->pngPath, why);
        for (int32_t r = 0; r < sheet.tileHeight; ++r) {
            const int64_t y = int64_t{tileRow} * sheet.tileHeight + r;
            uint8_t* row = buffers.indexes + width * size_t(r);
            if (int status = RowIndexes(plan.options->pngPath, layout, colors, buffers.rows + rowBytes * size_t(r), y,
                                        row);
                status != 0)
                return status;
            if (int status = CheckRow(plan, row, y); status != 0)
                return status;
        }
        if (int status = StoreTileRow(plan, buffers.indexes, tileRow); status != 0)
            return status;
    }
    return 0;
}

struct Changes {
    int64_t tiles = 0;
    int64_t bytes = 0;
    int64_t lastTile = -1;  // the sheet's tile the last differing byte fell in
};

// Counts the bytes of RomData from `at` that differ from the `length` bytes
// `before` held there, and the sheet's tiles they fall in.
void CountDifferences(const TileSheet& sheet, const uint8_t* before, size_t at, size_t length, Changes* changes)
{
    // Most of the ROM is as it was: the bytes are compared whole first.
    if (std::memcmp(before, RomData + at, length) == 0)
        return;
    const int64_t start = sheet.offset, end = start + int64_t{sheet.tiles} * sheet.tileBytes;
    for (size_t i = 0; i < length; ++i) {
        if (before[i] == RomData[at + i])
            continue;
        ++changes->bytes;
        const int64_t byte = int64_t(at + i);
        if (byte >= start && byte < end && (byte - start) / sheet.tileBytes != changes->lastTile) {
            changes->lastTile = (byte - start) / sheet.tileBytes;
            ++changes->tiles;
        }
    }
}

// What storing changed: every byte that differs (a format may store beyond
// its tile), and the tiles of the sheet whose bytes differ. A packed block's
// bytes are compared with what the ROM's block unpacks to; the ROM's with
// the file it was read from (so no copy of the ROM is held, however large).
// 0, or TILES_FAILED when the file cannot be read again.
int CountChanges(const TileSheet& sheet, Changes* changes)
{
    if (PackedBlockOpen()) {
        CountDifferences(sheet, OpenBlock.inRom, 0, std::min(size_t(RomSize), OpenBlock.size), changes);
        return 0;
    }
    std::FILE* file = std::fopen(RomFilePath(), "rb");
    if (!file)
        return TilesFailure("%s cannot be read again to compare (%s); it is as it was.", RomPath,
                            std::strerror(errno));
    uint8_t block[1 << 16];
    size_t at = 0;
    while (at < size_t(RomSize)) {
        const size_t got = std::fread(block, 1, std::min(sizeof block, size_t(RomSize) - at), file);
        if (got == 0)
            break;
        CountDifferences(sheet, block, at, got, changes);
        at += got;
    }
    // Bytes the file no longer holds (it was cut since) all change.
    changes->bytes += int64_t(size_t(RomSize) - at);
    std::fclose(file);
    return 0;
}

std::string CountText(int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The ROM in memory written over the file as Save writes it, or left alone
// for --dry-run (which says how the picture's colours were taken) or when
// nothing changed.
int WriteChanges(const TilesOptions& options, const Changes& changes, const char* way)
{
    // A packed block goes back into the ROM first (--compression).
    if (int status = PutSheetBlockBack(options, changes.bytes != 0); status != 0)
        return status;
    const std::string counted = CountText(changes.tiles, "tile", "tiles") + " (" +
                                CountText(changes.bytes, "byte", "bytes") + ")";
    if (options.dryRun) {
        EndProgress();
        std::printf("%s: %s.\n", options.pngPath, way);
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

// Reads, checks and stores the picture, then writes what changed.
int ImportPicture(const ImportPlan& plan, PngReader* reader, const PngLayout& layout)
{
    PictureColors colors;
    ChoosePictureColors(layout, &colors);
    if (int status = StorePicture(plan, reader, layout, colors); status != 0)
        return status;
    Changes changes;
    if (int status = CountChanges(plan.sheet, &changes); status != 0)
        return status;
    return WriteChanges(*plan.options, changes, PictureColorsWay(layout, colors));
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
    PngReader* reader = nullptr;
    PngLayout layout;
    char why[256] = "";
    const PngReadHooks hooks = {.context = &plan, .accept = AcceptSize, .progress = RowsRead};
    switch (OpenPngReader(options.pngPath, hooks, &reader, &layout, why, sizeof why)) {
    case PNG_READ_OK:
        break;
    case PNG_READ_REFUSED:
        return plan.status;
    case PNG_READ_FAILED:
        return TilesFailure("%s: cannot be read as a PNG (%s).", options.pngPath, why);
    }
    const int status = ImportPicture(plan, reader, layout);
    ClosePngReader(reader);
    return status;
}
