// Loads and stores of a vector at any byte, for the renderer's files
// compiled for AVX2 (the planes' rows, scene_planes.h, and the shuffle
// controls), which include this inside their AVX2 region. A copy of the
// vector's size is one unaligned load or store.
#pragma once
#include <cstdint>
#include <cstring>

template <typename V>
[[gnu::always_inline]] inline V LoadVector(const uint8_t* at)
{
    V v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <typename V>
[[gnu::always_inline]] inline void StoreVector(uint8_t* at, V v)
{
    std::memcpy(at, &v, sizeof v);
}
