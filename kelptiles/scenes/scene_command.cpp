// scene: the screen a save state shows, as an 8-bit indexed PNG whose
// palette is the state's colour memory (each component widened by repeating
// its top bits) and whose every pixel is the colour memory's index shown.
#include <cstdio>
#include <string>

#include "editor/scenes/renderer/scene_render.h"
#include "kelptiles/same_file.h"
#include "kelptiles/scenes/scene_commands.h"
#include "kelptiles/scenes/scene_input.h"
#include "kelptiles/tiles_messages.h"
#include "platform/host/headless/display_png.h"

const char SCENE_COMMAND_HELP[] =
    "Usage: kelptiles scene STATE OUT.png [--layers bg1,bg2,bg3,bg4,obj]\n"
    "\n"
    "scene draws the screen a save state shows (Snes9x snapshots, Mednafen\n"
    "states; gzip'd or not) as an 8-bit indexed PNG of 256 x 224: each pixel\n"
    "the colour memory's index shown, the palette the state's colours. BG modes\n"
    "0, 1, 3 and 7 and the sprites are drawn; colour math, windows, mosaic,\n"
    "hires, interlace and brightness are not (the layers show as if they were\n"
    "off).\n"
    "  --layers L     only these layers over the backdrop (default: those the\n"
    "                 state's TM register shows)\n";

namespace {

constexpr const char* SCENE_USAGE = "Usage: kelptiles scene STATE OUT.png [--layers bg1,bg2,bg3,bg4,obj]";
constexpr const char* NOT_DRAWN = "colour math, windows, mosaic, hires, interlace and brightness are not drawn";

// The picture's palette: the colour memory widened, or black when the
// screen is blanked (nothing shows).
void PictureColors(const SceneState& scene, bool blanked, uint32_t colors[256])
{
    for (int i = 0; i < 256; ++i)
        colors[i] = blanked ? 0 : WidenedColor(SceneColorWord(scene, i));
}

// What the picture shows, on standard output.
void SayCaption(const char* path, const SceneState& scene, const ScenePicture& picture, unsigned layers)
{
    if (picture.blanked) {
        std::printf("%s: the screen is blanked (INIDISP bit 7): black.\n", path);
        return;
    }
    std::string shown;
    for (int layer = SCENE_BG1; layer <= SCENE_OBJ; ++layer)
        if (layers & SceneModeLayers(scene) & SceneLayerBit(layer))
            shown += std::string(SceneLayerName(layer)) + " ";
    std::printf("%s: mode %d, %sover the backdrop; %s.\n", path, SceneMode(scene), shown.c_str(), NOT_DRAWN);
}

}  // namespace

int RunSceneCommand(int argc, char** argv)
{
    SceneCommandLine line{.usage = SCENE_USAGE, .optionNames = {"--layers"}};
    if (int status = ReadSceneCommandLine(argc, argv, SCENE_COMMAND_HELP, &line); status != 0)
        return status < 0 ? 0 : status;
    if (line.wordCount < 2)
        return SceneMisuse(line, "%s", line.wordCount == 0 ? "no state given" : "no PNG given");
    const char* statePath = line.words[0];
    const char* pngPath = line.words[1];
    unsigned layers = 0;
    if (const char* list = line.Option("--layers"))
        if (int status = ReadLayerList(line, list, &layers); status != 0)
            return status;
    std::unique_ptr<SceneState> scene;
    if (int status = ReadSceneInput(statePath, &scene); status != 0)
        return status;
    if (!line.Option("--layers"))
        layers = scene->tm & SCENE_ALL_LAYERS;
    if (SameFile(statePath, pngPath))
        return TilesFailure("%s is the state itself; the picture needs a name of its own.", pngPath);
    auto picture = std::make_unique<ScenePicture>();
    RenderScene(*scene, layers, picture.get());
    uint32_t colors[256];
    PictureColors(*scene, picture->blanked, colors);
    const IndexedPicture png = {.width = SCENE_WIDTH, .height = SCENE_HEIGHT, .pitch = SCENE_WIDTH,
                                .pixels = &picture->colors[0][0], .colors = colors};
    if (WriteIndexedPng(pngPath, png) != 0)
        return TilesFailure("%s was not written: %s", pngPath, DisplayPngFailure());
    SayCaption(pngPath, *scene, *picture, layers);
    return 0;
}
