// Keys of eight pixels at a time (scene_layers.h says what a key is): the
// renderer's two inner steps, a tile row's colours into keys and a layer's
// row into the front keys, written on vectors of 8 words. The compiler's
// vector extension makes them whatever vector instructions the processor
// has (or plain code where it has none).
#pragma once
#include <cstdint>
#include <cstring>

using KeyVector = uint16_t __attribute__((vector_size(16)));
using ColorBytes = uint8_t __attribute__((vector_size(8)));

inline KeyVector LoadKeys(const uint16_t* keys)
{
    KeyVector vector;
    std::memcpy(&vector, keys, sizeof vector);
    return vector;
}

inline void StoreKeys(uint16_t* keys, KeyVector vector)
{
    std::memcpy(keys, &vector, sizeof vector);
}

// The 8 colour indexes of a tile row (leftmost first in memory) as keys:
// `shown | (index + base)` where the index is not 0, `clear` where it is.
inline void TileRowKeys(uint64_t pixels, uint16_t shown, uint16_t base, uint16_t clear, uint16_t* keys)
{
    ColorBytes bytes;
    std::memcpy(&bytes, &pixels, sizeof bytes);
    const KeyVector colors = __builtin_convertvector(bytes, KeyVector);
    const KeyVector opaque = colors != 0;  // all ones where shown
    const KeyVector keyed = (shown | ((colors + base) & 0xFF)) & opaque;
    StoreKeys(keys, keyed | (clear & ~opaque));
}

// front = the smaller of front and keys, pixel by pixel, for `count`
// pixels (a multiple of 8).
inline void KeepFrontKeys(uint16_t* front, const uint16_t* keys, int count)
{
    for (int x = 0; x < count; x += 8) {
        const KeyVector a = LoadKeys(front + x), b = LoadKeys(keys + x);
        StoreKeys(front + x, b < a ? b : a);
    }
}

// The colours of `count` keys (their low bytes), eight at a time: for a
// picture of one layer, whose keys' colours are all it shows.
inline void KeyColors(const uint16_t* keys, uint8_t* colors, int count)
{
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const ColorBytes bytes = __builtin_convertvector(LoadKeys(keys + x), ColorBytes);
        std::memcpy(colors + x, &bytes, sizeof bytes);
    }
    for (; x < count; ++x)
        colors[x] = static_cast<uint8_t>(keys[x]);
}
