// What the screen routines share (gfx/display/screen_routines.cpp and
// banked_screen_routines.cpp): the word and row copies and the size of the
// frame they may read. Everything is inlined into the routines, so it runs
// inside their resident code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"

// Bytes a pixel of the current mode.
[[gnu::always_inline]] inline int32_t ScreenPixelBytes()
{
    return (ScreenDepth + 1) / 8;
}

// The bytes of the frame a routine may touch: ScreenBytes, but never more
// than Screen's own pixels hold. The display state can describe another
// size than Screen (a mode query after CloseGraphicsMode, then DRIVER_NONE,
// which keeps the last driver's routines); the routines then stay inside
// the frame.
[[gnu::always_inline]] inline int64_t FrameBytes()
{
    if (!Screen || !Screen->pixels || ScreenBytes <= 0)
        return 0;
    int64_t own = int64_t{Screen->width} * Screen->height * ((Screen->depth + 1) / 8);
    return ScreenBytes < own ? ScreenBytes : own;
}

// Copies `bytes` rounded down to whole words of `Word`. The host's bulk copy
// moves words at least this wide on aligned blocks, and faster than a loop
// of our own.
template <typename Word>
[[gnu::always_inline]] inline void CopyWords(uint8_t* to, const uint8_t* from, size_t bytes)
{
    std::memcpy(to, from, bytes / sizeof(Word) * sizeof(Word));
}

template <typename Word>
[[gnu::always_inline]] inline void ClearWords(uint8_t* to, size_t bytes)
{
    std::memset(to, 0, bytes / sizeof(Word) * sizeof(Word));
}

// One row: single bytes until the source is 4-aligned, then 4-byte words,
// then the bytes left.
[[gnu::always_inline]] inline void CopyRow(uint8_t* to, const uint8_t* from, size_t bytes)
{
    size_t head = (4 - reinterpret_cast<uintptr_t>(from) % 4) % 4;
    if (head > bytes)
        head = bytes;
    for (size_t i = 0; i < head; ++i)
        to[i] = from[i];
    CopyWords<uint32_t>(to + head, from + head, bytes - head);
    size_t done = head + (bytes - head) / 4 * 4;
    for (size_t i = done; i < bytes; ++i)
        to[i] = from[i];
}
