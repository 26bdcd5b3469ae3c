// convert: a picture to the fewest tiles, a map of entries and the palette
// rows they are shown in (kelptiles/maps/picture_tiles.h), written to three
// files or into a ROM.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "kelptiles/maps/convert_outputs.h"
#include "kelptiles/maps/map_commands.h"
#include "kelptiles/maps/map_options.h"
#include "kelptiles/maps/picture_input.h"
#include "kelptiles/scenes/scene_options.h"
#include "kelptiles/tiles_messages.h"
#include "kelptiles/tiles_numbers.h"
#include "platform/host/png_reader.h"

const char CONVERT_COMMAND_HELP[] =
    "Usage: kelptiles convert PICTURE.png --format F --tiles OUT.bin --map OUT.map\n"
    "                         --palette OUT.cg [options]\n"
    "       kelptiles convert PICTURE.png --format F --rom ROM --tiles-at OFFSET\n"
    "                         --map-at OFFSET --palette-at OFFSET [options]\n"
    "\n"
    "convert turns a picture (indexed or RGB, whole 8 x 8 cells, up to 512 x 512)\n"
    "into the fewest 2BPP, 4BPP or 8BPP tiles (cells equal up to a flip share\n"
    "one), a map of SNES entries (little-endian words, row by row; a picture\n"
    "wider than 256 in screens of 32 x 32) and a palette of SNES colours (.cg):\n"
    "each cell's colours in one palette row, colour 0 of every row the\n"
    "transparent colour, as few rows as will do. With --rom the three go into\n"
    "the ROM instead, at their offsets (any of them; the others to files), the\n"
    "palette's rows alone, written as kelp's Save writes.\n"
    "  --tile-base N  the first tile's number in the entries, 0-1023 (default 0)\n"
    "  --row-base R   the first palette row, 0-7 (default 0; not for 8BPP)\n"
    "  --no-flips     share tiles only when equal as they stand\n"
    "  --transparent RRGGBB  the transparent colour (default: the top-left\n"
    "                 pixel's)\n";

namespace {

constexpr const char* CONVERT_USAGE =
    "Usage: kelptiles convert PICTURE.png --format 2BPP|4BPP|8BPP --tiles OUT.bin --map OUT.map --palette OUT.cg";

// Each output's place: --tiles FILE or --tiles-at OFFSET, and so on.
int ReadOutputs(const SceneCommandLine& line, ConvertJob* job)
{
    for (ConvertOutput& output : job->outputs) {
        const char* file = line.Option(output.fileOption);
        const char* at = line.Option(output.romOption);
        if (file && at)
            return SceneMisuse(line, "%s and %s: give one place for the %s", output.fileOption, output.romOption,
                               output.what);
        if (!file && !at)
            return SceneMisuse(line, "%s FILE or %s OFFSET: name a place for the %s", output.fileOption,
                               output.romOption, output.what);
        if (at && !job->romPath)
            return SceneMisuse(line, "%s %s: --rom ROM names the ROM it is in", output.romOption, at);
        if (at)
            if (int status = ReadOffsetOption(line, output.romOption, at, &output.at); status != 0)
                return status;
        if (file && !*file)
            return SceneMisuse(line, "%s: an empty name is no file", output.fileOption);
        output.path = file;
        output.inRom = at != nullptr;
    }
    return 0;
}

int ReadSettings(const SceneCommandLine& line, ConvertJob* job)
{
    ConvertSettings& settings = job->settings;
    const char* format = line.Option("--format");
    if (!format)
        return SceneMisuse(line, "--format F: say which tiles to make (2BPP, 4BPP, 8BPP)");
    if (!ReadMapFormat(format, &settings.bitsPerPixel, &job->formatName))
        return SceneMisuse(line, "--format %s: a map's tiles are 2BPP, 4BPP or 8BPP", format);
    int32_t number = 0;
    if (const char* base = line.Option("--tile-base")) {
        if (!ReadNumber(base, 10, 0, MAP_TILE_NUMBERS - 1, &number))
            return SceneMisuse(line, "--tile-base %s: give a tile number from 0 to %d", base, MAP_TILE_NUMBERS - 1);
        settings.tileBase = number;
    }
    if (const char* row = line.Option("--row-base")) {
        if (settings.bitsPerPixel == 8)
            return SceneMisuse(line, "--row-base %s: 8BPP tiles take no palette row", row);
        if (!ReadNumber(row, 10, 0, MAP_PALETTE_ROWS - 1, &number))
            return SceneMisuse(line, "--row-base %s: give a palette row from 0 to %d", row, MAP_PALETTE_ROWS - 1);
        settings.rowBase = number;
    }
    if (const char* color = line.Option("--transparent")) {
        if (!ReadColorText(color, &job->transparent))
            return SceneMisuse(line, "--transparent %s: give the colour as six hexadecimal digits, RRGGBB", color);
        job->transparentGiven = true;
    }
    settings.flips = !line.Flag("--no-flips");
    return 0;
}

int ReadConvertJob(int argc, char** argv, ConvertJob* job)
{
    SceneCommandLine line{.usage = CONVERT_USAGE,
                          .optionNames = {"--format", "--tiles", "--map", "--palette", "--tile-base", "--row-base",
                                          "--transparent", "--rom", "--tiles-at", "--map-at", "--palette-at"},
                          .flagNames = {"--no-flips"}};
    if (int status = ReadSceneCommandLine(argc, argv, CONVERT_COMMAND_HELP, &line); status != 0)
        return status;
    if (line.wordCount != 1)
        return SceneMisuse(line, "%s", line.wordCount == 0 ? "no picture given" : "one picture is all convert takes");
    job->picturePath = line.words[0];
    job->romPath = line.Option("--rom");
    if (job->romPath && !*job->romPath)
        return SceneMisuse(line, "--rom: an empty name is no file");
    if (int status = ReadSettings(line, job); status != 0)
        return status;
    if (int status = ReadOutputs(line, job); status != 0)
        return status;
    if (job->romPath && !job->outputs[0].inRom && !job->outputs[1].inRom && !job->outputs[2].inRom)
        return SceneMisuse(line, "--rom %s: nothing goes into it (--tiles-at, --map-at, --palette-at)", job->romPath);
    return 0;
}

struct SizeCheck {
    const char* path;
    int status = 0;
};

bool AcceptSize(void* context, int32_t width, int32_t height)
{
    auto* check = static_cast<SizeCheck*>(context);
    char why[160];
    if (PictureSizeFits(width, height, why, sizeof why))
        return true;
    check->status = TilesFailure("%s: %s.", check->path, why);
    return false;
}

// The picture as SNES colours; 0, or TILES_FAILED after saying why.
int ReadPicture(ConvertJob* job, std::vector<uint16_t>* colors, ColorPicture* picture)
{
    SizeCheck check{job->picturePath};
    WholePicture whole;
    char why[256] = "";
    const PngReadHooks hooks = {.context = &check, .accept = AcceptSize};
    switch (ReadWholePicture(job->picturePath, hooks, &whole, why, sizeof why)) {
    case PNG_READ_OK:
        break;
    case PNG_READ_REFUSED:
        return check.status;
    case PNG_READ_FAILED:
        return TilesFailure("%s: cannot be read as a PNG (%s).", job->picturePath, why);
    }
    size_t bad = 0;
    if (!ColorsOfPixels(whole, colors, picture, &bad)) {
        const size_t width = size_t(whole.layout.width);
        return TilesFailure("%s: pixel (%zu, %zu) is colour %d, past the %d of the picture's own palette.",
                            job->picturePath, bad % width, bad / width, whole.IndexAt(bad), whole.layout.paletteSize);
    }
    // The top-left pixel's colour, unless one is named.
    job->settings.transparent = job->transparentGiven ? SnesColorOf(job->transparent) : (*colors)[0];
    return 0;
}

// "the cell at (3, 4) (pixels 24-31 across, 32-39 down)".
std::string CellText(const ConvertedPicture& converted)
{
    const int x = converted.cellX * 8, y = converted.cellY * 8;
    return "the cell at (" + std::to_string(converted.cellX) + ", " + std::to_string(converted.cellY) + ") (pixels " +
           std::to_string(x) + "-" + std::to_string(x + 7) + " across, " + std::to_string(y) + "-" +
           std::to_string(y + 7) + " down)";
}

int RefuseConversion(const ConvertJob& job, ConvertResult result, const ConvertedPicture& converted)
{
    const char* path = job.picturePath;
    const int capacity = (1 << job.settings.bitsPerPixel) - 1;
    switch (result) {
    case CONVERT_CELL_COLORS:
        if (job.settings.bitsPerPixel == 8)
            return TilesFailure("%s: %s brings the picture's 256th colour besides the transparent one; 8BPP tiles "
                                "show 255.",
                                path, CellText(converted).c_str());
        return TilesFailure("%s: %s has %d colours besides the transparent one; a palette row of %s holds %d.", path,
                            CellText(converted).c_str(), converted.count, job.formatName, capacity);
    case CONVERT_ROWS:
        return TilesFailure("%s: the colours of %s fit in none of the %d palette rows from row %d; the picture "
                            "needs more rows than there are.",
                            path, CellText(converted).c_str(), MAP_PALETTE_ROWS - job.settings.rowBase,
                            job.settings.rowBase);
    case CONVERT_TILES:
        return TilesFailure("%s makes %d different tiles; from --tile-base %d the tile numbers reach %d (%d tiles).",
                            path, converted.count, job.settings.tileBase, MAP_TILE_NUMBERS - 1,
                            MAP_TILE_NUMBERS - job.settings.tileBase);
    case CONVERT_DONE:
        break;
    }
    return 0;
}

}  // namespace

int RunConvertCommand(int argc, char** argv)
{
    auto job = std::make_unique<ConvertJob>();
    if (int status = ReadConvertJob(argc, argv, job.get()); status != 0)
        return status < 0 ? 0 : status;
    if (int status = CheckOutputNames(*job); status != 0)
        return status;
    std::vector<uint16_t> colors;
    ColorPicture picture;
    if (int status = ReadPicture(job.get(), &colors, &picture); status != 0)
        return status;
    auto converted = std::make_unique<ConvertedPicture>();
    if (ConvertResult result = ConvertPicture(picture, job->settings, converted.get()); result != CONVERT_DONE)
        return RefuseConversion(*job, result, *converted);
    return WriteConvertOutputs(job.get(), *converted);
}
