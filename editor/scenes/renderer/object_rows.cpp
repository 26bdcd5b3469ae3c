// Which sprites each screen row holds, for the wider path
// (scene_planes.h): worked out once a picture, so that a row visits its own
// sprites alone, and a band for each sprite the screen shows.
#include <algorithm>
#include <cstring>

#include "editor/scenes/renderer/scene_planes.h"

void ObjectLayerOf(const ObjectShape* shapes, ObjectLayer* layer)
{
    std::memset(layer->onRow, 0, sizeof layer->onRow);
    int shown = 0;
    for (int index = 0; index < SCENE_OBJECTS; ++index) {
        const ObjectShape& shape = shapes[index];
        layer->bandOf[index] = -1;
        // Rows wrap at 256, past the screen's 224: the rows from y on, and
        // those past 255 from 0 on.
        const int below = std::min(shape.y + shape.height, SCENE_HEIGHT);
        const int wrapped = std::min(shape.y + shape.height - 256, SCENE_HEIGHT);
        if (shape.x <= -shape.width || shape.x >= SCENE_WIDTH || (below <= shape.y && wrapped <= 0))
            continue;
        const uint64_t bit = uint64_t(1) << (index % 64);
        for (int row = shape.y; row < below; ++row)
            layer->onRow[row][index / 64] |= bit;
        for (int row = 0; row < wrapped; ++row)
            layer->onRow[row][index / 64] |= bit;
        layer->bandOf[index] = shown++;
    }
    layer->bands.reset(new ObjectBand[size_t(shown)]);
    for (int band = 0; band < shown; ++band)
        layer->bands[size_t(band)].tileLine = -1;
}
