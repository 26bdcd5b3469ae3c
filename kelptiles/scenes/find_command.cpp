// find: the tile a save state shows at one pixel, and where in the ROM its
// bytes are, best first, each as kelp's Goto and format keys would show it.
#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/scenes/tile_search.h"
#include "kelptiles/scenes/scene_commands.h"
#include "kelptiles/scenes/scene_input.h"
#include "kelptiles/sheets/tile_sheet.h"
#include "kelptiles/tiles_messages.h"
#include "kelptiles/tiles_numbers.h"
#include "kelptiles/tiles_session.h"

const char FIND_COMMAND_HELP[] =
    "Usage: kelptiles find ROM --state STATE --at X,Y [--layer L]\n"
    "\n"
    "find tells which tile the state shows at screen pixel X,Y (0,0 the top\n"
    "left of its 256 x 224; the front layer there, or layer L: bg1 ... bg4,\n"
    "obj), then every place of the ROM that holds that tile's bytes, best first,\n"
    "as OFFSET FORMAT (hexadecimal, counting from the file's first byte, as\n"
    "kelp's status line shows it; kelp's format name). Status 1 when the ROM\n"
    "holds it nowhere.\n";

namespace {

constexpr const char* FIND_USAGE = "Usage: kelptiles find ROM --state STATE --at X,Y [--layer L]";
constexpr const char* NOT_FOUND_TEXT = "Tile not found in the ROM.";

struct ScreenPoint {
    int32_t x = 0, y = 0;
};

// "X,Y" as two whole numbers; a point off the screen is the command's
// failure, not a misuse.
int ReadPoint(const SceneCommandLine& line, const char* text, ScreenPoint* point)
{
    const char* comma = std::strchr(text, ',');
    char x[16];
    if (!comma || size_t(comma - text) >= sizeof x)
        return SceneMisuse(line, "--at %s: give the pixel as X,Y, such as 120,64", text);
    std::snprintf(x, sizeof x, "%.*s", int(comma - text), text);
    if (!ReadNumber(x, 10, 0, INT32_MAX, &point->x) || !ReadNumber(comma + 1, 10, 0, INT32_MAX, &point->y))
        return SceneMisuse(line, "--at %s: give the pixel as X,Y, such as 120,64", text);
    if (point->x >= SCENE_WIDTH || point->y >= SCENE_HEIGHT)
        return TilesFailure("--at %s is off the screen, which is %d x %d (X from 0 to %d, Y from 0 to %d).", text,
                            SCENE_WIDTH, SCENE_HEIGHT, SCENE_WIDTH - 1, SCENE_HEIGHT - 1);
    return 0;
}

// The tile shown at the point: on `layer`, or (-1) on the front layer there.
int ChooseTile(const SceneState& scene, int layer, ScreenPoint at, SceneTile* tile)
{
    if (layer < 0) {
        auto picture = std::make_unique<ScenePicture>();
        RenderScene(scene, scene.tm & SCENE_ALL_LAYERS, picture.get());
        layer = SceneLayerAt(*picture, at.x, at.y);
        if (layer == SCENE_BACKDROP)
            return TilesFailure("%d,%d shows the backdrop: no layer has a tile there.", at.x, at.y);
    }
    if (!DescribeScenePixel(scene, layer, at.x, at.y, tile)) {
        if (layer == SCENE_OBJ)
            return TilesFailure("No sprite covers %d,%d.", at.x, at.y);
        return TilesFailure("Mode %d has no %s.", SceneMode(scene), SceneLayerName(layer));
    }
    return 0;
}

const char* Flips(const SceneTile& tile)
{
    if (tile.hflip && tile.vflip)
        return "flipped H and V";
    return tile.hflip ? "flipped H" : tile.vflip ? "flipped V" : "not flipped";
}

void SayTile(const SceneTile& tile)
{
    std::printf("%s tile %03X, VRAM word %04X, %s, palette row %d, %s\n", SceneLayerName(tile.layer), tile.tile,
                tile.vramWord, tile.mode7 ? "mode 7 (8 bits a pixel)" : tile.bitsPerPixel == 2 ? "2 bits a pixel"
                                           : tile.bitsPerPixel == 4              ? "4 bits a pixel"
                                                                                 : "8 bits a pixel",
                tile.paletteRow, Flips(tile));
}

int SearchRom(const SceneState& scene, const SceneTile& tile)
{
    uint8_t bytes[64];
    const int count = SceneTileBytes(scene, tile, bytes);
    if (RomSize < count)
        return TilesFailure("%s holds %d bytes, less than one tile of %d.", RomPath, RomSize, count);
    auto search = std::make_unique<TileSearch>();
    FindSceneTile(scene, tile, RomData, size_t(RomSize), search.get());
    if (search->found == 0)
        return TilesFailure("%s", NOT_FOUND_TEXT);
    const char* format = FormatTable[search->formatSlot].name;
    for (int i = 0; i < search->kept; ++i)
        std::printf("%s %s\n", ShowOffset(search->places[i].offset).text, format);
    if (search->found > uint64_t(search->kept))
        std::printf("and %llu more places\n", static_cast<unsigned long long>(search->found - search->kept));
    return 0;
}

}  // namespace

int RunFindCommand(int argc, char** argv)
{
    SceneCommandLine line{.usage = FIND_USAGE, .optionNames = {"--state", "--at", "--layer"}};
    if (int status = ReadSceneCommandLine(argc, argv, FIND_COMMAND_HELP, &line); status != 0)
        return status < 0 ? 0 : status;
    if (line.wordCount != 1)
        return SceneMisuse(line, "%s", line.wordCount == 0 ? "no ROM given" : "one ROM is all find takes");
    const char* statePath = line.Option("--state");
    const char* atText = line.Option("--at");
    if (!statePath || !atText)
        return SceneMisuse(line, "%s", statePath ? "--at X,Y: name the pixel" : "--state STATE: name the state");
    int layer = -1;
    if (const char* name = line.Option("--layer"))
        if ((layer = LayerNamed(name, std::strlen(name))) < 0)
            return SceneMisuse(line, "--layer %s: name one of bg1, bg2, bg3, bg4 and obj", name);
    ScreenPoint at;
    if (int status = ReadPoint(line, atText, &at); status != 0)
        return status;
    std::unique_ptr<SceneState> scene;
    if (int status = ReadSceneInput(statePath, &scene); status != 0)
        return status;
    SceneTile tile;
    if (int status = ChooseTile(*scene, layer, at, &tile); status != 0)
        return status;
    if (int status = LoadSessionRom(line.words[0]); status != 0)
        return status;
    SayTile(tile);
    const int status = SearchRom(*scene, tile);
    FreeSessionRom();
    return status;
}
