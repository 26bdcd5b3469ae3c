#include "kelptiles/scenes/scene_input.h"

#include <strings.h>

#include <cstring>

#include "editor/scenes/scene_readers.h"
#include "kelptiles/tiles_messages.h"

int ReadSceneInput(const char* path, std::unique_ptr<SceneState>* scene)
{
    *scene = std::make_unique<SceneState>();
    const SceneReadResult read = ReadSceneFile(path, scene->get());
    if (read != SCENE_READ_OK)
        return TilesFailure("%s: %s", path, SceneReadText(read));
    if (!SceneModeShown(**scene))
        return TilesFailure("%s: %s", path, SceneModeRefusal(**scene).text);
    return 0;
}

int LayerNamed(const char* name, size_t length)
{
    for (int layer = SCENE_BG1; layer <= SCENE_OBJ; ++layer) {
        const char* known = SceneLayerName(layer);
        if (std::strlen(known) == length && strncasecmp(known, name, length) == 0)
            return layer;
    }
    return -1;
}

int ReadLayerList(const SceneCommandLine& line, const char* list, unsigned* layers)
{
    *layers = 0;
    for (const char* name = list;;) {
        const char* comma = std::strchr(name, ',');
        const size_t length = comma ? size_t(comma - name) : std::strlen(name);
        const int layer = LayerNamed(name, length);
        if (layer < 0)
            return SceneMisuse(line, "--layers %s: name layers from bg1, bg2, bg3, bg4 and obj, with commas between",
                               list);
        if (*layers & SceneLayerBit(layer))
            return SceneMisuse(line, "--layers %s: %.*s is named twice", list, int(length), name);
        *layers |= SceneLayerBit(layer);
        if (!comma)
            return 0;
        name = comma + 1;
    }
}
