// Which sprites each screen row holds and where, for the wider path
// (scene_planes.h): worked out once a picture, so that a row visits its own
// sprites alone, and a band for each sprite the screen shows.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "editor/scenes/renderer/scene_planes.h"

void ObjectLayerOf(const ObjectShape* shapes, ObjectLayer* layer)
{
    std::memset(layer->onRow, 0, sizeof layer->onRow);
    std::fill(std::begin(layer->first), std::end(layer->first), int16_t(SCENE_WIDTH));
    std::fill(std::begin(layer->end), std::end(layer->end), int16_t(0));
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
        const auto first = static_cast<int16_t>(std::max(shape.x, 0));
        const auto end = static_cast<int16_t>(std::min(shape.x + shape.width, SCENE_WIDTH));
        const auto hold = [&](int row) {
            layer->onRow[row][index / 64] |= bit;
            layer->first[row] = std::min(layer->first[row], first);
            layer->end[row] = std::max(layer->end[row], end);
        };
        for (int row = shape.y; row < below; ++row)
            hold(row);
        for (int row = 0; row < wrapped; ++row)
            hold(row);
        layer->bandOf[index] = shown++;
    }
    layer->bands.reset(new ObjectBand[size_t(shown)]);
    for (int band = 0; band < shown; ++band)
        layer->bands[size_t(band)].tileLine = -1;
}
