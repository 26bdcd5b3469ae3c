// The word before every GBA block: its type in bits 0-7 (10h, 11h, 30h), its
// unpacked size in bits 8-31, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codecs/block_refusal.h"

constexpr size_t GBA_HEADER_SIZE = 4;
// The GBA's EWRAM: no block it unpacks is larger.
constexpr size_t GBA_LIMIT = 0x40000;

// The header of the block at `packed`: its size when it has type `type` and
// fits `capacity` (and the limit). CODEC_OK, or the refusal in `result`.
inline int ReadGbaHeader(const uint8_t* packed, size_t packedSize, uint8_t type, size_t capacity, size_t* size,
                         UnpackResult* result)
{
    *result = UnpackResult{};
    if (packedSize < GBA_HEADER_SIZE)
        return RefuseBlock(result, CODEC_TRUNCATED, 0, 0);
    if (packed[0] != type)
        return RefuseBlock(result, CODEC_BAD_HEADER, 0, 0);
    *size = size_t(packed[1]) | size_t(packed[2]) << 8 | size_t(packed[3]) << 16;
    if (*size > (capacity < GBA_LIMIT ? capacity : GBA_LIMIT))
        return RefuseBlock(result, CODEC_TOO_LARGE, 0, 0);
    return CODEC_OK;
}

inline void PutGbaHeader(uint8_t type, size_t size, uint8_t* out)
{
    out[0] = type;
    out[1] = uint8_t(size);
    out[2] = uint8_t(size >> 8);
    out[3] = uint8_t(size >> 16);
}
