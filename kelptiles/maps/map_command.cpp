// map export and map import: their shared command line, the session they
// run in (the ROM, the palette as export's), and the map's offsets checked
// against the ROM.
#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "kelptiles/maps/map_commands.h"
#include "kelptiles/maps/map_job.h"
#include "kelptiles/maps/map_options.h"
#include "kelptiles/progress_line.h"
#include "kelptiles/scenes/scene_options.h"
#include "kelptiles/sheets/tile_sheet.h"
#include "kelptiles/tiles_messages.h"
#include "kelptiles/tiles_numbers.h"
#include "kelptiles/tiles_session.h"

const char MAP_COMMAND_HELP[] =
    "Usage: kelptiles map export ROM OUT.png --map OFFSET --tiles OFFSET --format F\n"
    "                            [--size 32x32] [--tile16] [--palette FILE] [--rotation N]\n"
    "       kelptiles map import ROM PNG (the same options) [--dry-run]\n"
    "\n"
    "map export draws a background map of the ROM as the console shows it, as an\n"
    "8-bit indexed PNG: each entry's tile with its flips and in its palette row\n"
    "(a pixel is its colour index: 16 x row + colour in 4BPP, 4 x row + colour in\n"
    "2BPP; a tile's colour 0 is colour 0), the palette as export's. map import\n"
    "stores such a picture, edited, back into the tiles: each cell un-flipped into\n"
    "its entry's tile, its row taken away. It refuses, writing nothing, a colour\n"
    "outside a cell's row and a tile that two cells show edited differently.\n"
    "  --map OFFSET   the map's first entry (offsets and addresses as --offset)\n"
    "  --tiles OFFSET tile 0 of the tiles its entries name\n"
    "  --format F     2BPP, 4BPP or 8BPP\n"
    "  --size S       the map in entries: 32x32, 64x32, 32x64 or 64x64 (default\n"
    "                 32x32), in screens of 32 x 32 as the console reads them\n"
    "  --tile16       16 x 16 tiles: an entry covers tiles n, n+1, n+16, n+17\n"
    "  --palette, --rotation, --dry-run as for export and import\n";

namespace {

constexpr const char* MAP_USAGE =
    "Usage: kelptiles map export|import ROM PNG --map OFFSET --tiles OFFSET --format 2BPP|4BPP|8BPP";

// Each option's value into the job; 0, or the misuse status.
int ReadJobOptions(const SceneCommandLine& line, MapJob* job)
{
    const char* mapText = line.Option("--map");
    const char* tilesText = line.Option("--tiles");
    const char* format = line.Option("--format");
    if (!mapText || !tilesText || !format)
        return SceneMisuse(line, "%s", !mapText     ? "--map OFFSET: say where the map is"
                                       : !tilesText ? "--tiles OFFSET: say where its tile 0 is"
                                                    : "--format F: say how its tiles are kept (2BPP, 4BPP, 8BPP)");
    if (int status = ReadOffsetOption(line, "--map", mapText, &job->mapAt); status != 0)
        return status;
    if (int status = ReadOffsetOption(line, "--tiles", tilesText, &job->tilesAt); status != 0)
        return status;
    if (!ReadMapFormat(format, &job->bitsPerPixel, &job->formatName))
        return SceneMisuse(line, "--format %s: a map's tiles are 2BPP, 4BPP or 8BPP", format);
    if (const char* size = line.Option("--size"); size && !ReadMapSize(size, &job->wide, &job->tall))
        return SceneMisuse(line, "--size %s: a map is 32x32, 64x32, 32x64 or 64x64 entries", size);
    if (const char* rotation = line.Option("--rotation"); rotation && !ReadRotation(rotation, &job->rotation))
        return SceneMisuse(line, "--rotation %s: give a rotation as kelp shows it in PAL: 0, 16, 32, ... 240",
                           rotation);
    job->palette = line.Option("--palette");
    job->bigTiles = line.Flag("--tile16");
    job->dryRun = line.Flag("--dry-run");
    if (job->dryRun && !job->import)
        return SceneMisuse(line, "--dry-run: only import can be tried without writing");
    return 0;
}

// argv[2] is export or import; the rest is read as its own command line.
int ReadMapJob(int argc, char** argv, MapJob* job)
{
    SceneCommandLine line{.usage = MAP_USAGE,
                          .optionNames = {"--map", "--tiles", "--format", "--size", "--palette", "--rotation"},
                          .flagNames = {"--tile16", "--dry-run"}};
    if (argc < 3)
        return SceneMisuse(line, "map: say export or import");
    if (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0) {
        std::fputs(MAP_COMMAND_HELP, stdout);
        return -1;
    }
    if (std::strcmp(argv[2], "export") != 0 && std::strcmp(argv[2], "import") != 0)
        return SceneMisuse(line, "map %s: the map commands are export and import", argv[2]);
    job->import = argv[2][0] == 'i';
    // Read as if "map export" were one word.
    if (int status = ReadSceneCommandLine(argc - 1, argv + 1, MAP_COMMAND_HELP, &line); status != 0)
        return status;
    if (line.wordCount < 2)
        return SceneMisuse(line, "%s", line.wordCount == 0 ? "no ROM given" : "no PNG given");
    job->romPath = line.words[0];
    job->pngPath = line.words[1];
    return ReadJobOptions(line, job);
}

// An offset the command line gave, within the ROM now read.
int CheckInRom(const char* option, int32_t offset)
{
    if (offset < RomSize)
        return 0;
    return TilesFailure("%s %s is past the end of %s (the file ends at %s).", option, ShowOffset(offset).text,
                        RomPath, ShowOffset(RomSize).text);
}

// The session the job runs in: the ROM, and the palette as export shows it.
int StartMapSession(const MapJob& job, const char* programWord)
{
    TilesOptions options;
    options.romPath = job.romPath;
    options.pngPath = job.pngPath;
    options.format = job.formatName;
    options.palette = job.palette;
    options.rotation = job.rotation;
    if (int status = StartTilesSession(options, programWord); status != 0)
        return status;
    if (int status = CheckInRom("--map", job.mapAt); status != 0)
        return status;
    return CheckInRom("--tiles", job.tilesAt);
}

}  // namespace

RomMap MapOfJob(const MapJob& job)
{
    return RomMap{
        .rom = RomData,
        .romSize = RomSize,
        .mapAt = job.mapAt,
        .tilesAt = job.tilesAt,
        .bitsPerPixel = job.bitsPerPixel,
        .wide = job.wide,
        .tall = job.tall,
        .bigTiles = job.bigTiles,
    };
}

int RunMapCommand(int argc, char** argv)
{
    MapJob job;
    if (int status = ReadMapJob(argc, argv, &job); status != 0)
        return status < 0 ? 0 : status;
    StartProgress();
    int status = StartMapSession(job, argv[0]);
    if (status == 0)
        status = job.import ? ImportMap(job) : ExportMap(job);
    EndProgress();
    StopTilesSession();
    return status;
}
