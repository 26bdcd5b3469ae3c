// The decoders of LC_LZ1, LC_LZ2, LC_LZ5 and HAL: one loop over the chunks
// (codecs/snes_lz_chunks.h), each chunk checked against what has been
// written before it writes anything.
#include <cstring>

#include "codecs/snes_lz_chunks.h"
#include "codecs/block_refusal.h"
#include "codecs/format_routines.h"

namespace {

// Bit 0 to bit 7 and back: HAL's mirrored copies.
constexpr uint8_t ReverseBits(uint8_t b)
{
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

struct ReversedBits {
    uint8_t table[256];
    constexpr ReversedBits() : table()
    {
        for (int b = 0; b < 256; ++b)
            table[b] = ReverseBits(static_cast<uint8_t>(b));
    }
};
constexpr ReversedBits REVERSED_BITS;

// Writes the chunk's bytes at out + written; the chunk has been checked.
void RunChunk(const SnesLzChunk& chunk, const uint8_t* in, uint8_t* out, size_t written)
{
    uint8_t* to = out + written;
    const size_t n = chunk.output;
    switch (chunk.action) {
    case LZ_LITERAL:
        std::memcpy(to, in + chunk.operand, n);
        break;
    case LZ_BYTE_FILL:
        std::memset(to, static_cast<int>(chunk.value), n);
        break;
    case LZ_WORD_FILL:
        for (size_t k = 0; k < n; ++k)
            to[k] = static_cast<uint8_t>(chunk.value >> (k % 2 * 8));
        break;
    case LZ_INCREASING_FILL:
        for (size_t k = 0; k < n; ++k)
            to[k] = static_cast<uint8_t>(chunk.value + k);
        break;
    case LZ_COPY: {
        const uint8_t* from = out + chunk.value;
        // Byte by byte where the source overlaps what the copy writes: the
        // pattern repeats.
        if (chunk.value + n <= written)
            std::memcpy(to, from, n);
        else
            for (size_t k = 0; k < n; ++k)
                to[k] = from[k];
        break;
    }
    case LZ_XOR_COPY:
        for (size_t k = 0; k < n; ++k)
            to[k] = static_cast<uint8_t>(out[chunk.value + k] ^ 0xFF);
        break;
    case LZ_RELATIVE_COPY: {
        const uint8_t* from = to - chunk.value;
        for (size_t k = 0; k < n; ++k)
            to[k] = from[k];
        break;
    }
    case LZ_XOR_RELATIVE_COPY: {
        const uint8_t* from = to - chunk.value;
        for (size_t k = 0; k < n; ++k)
            to[k] = static_cast<uint8_t>(from[k] ^ 0xFF);
        break;
    }
    case LZ_BITREV_COPY:
        for (size_t k = 0; k < n; ++k)
            to[k] = REVERSED_BITS.table[out[chunk.value + k]];
        break;
    case LZ_BACKWARD_COPY:
        for (size_t k = 0; k < n; ++k)
            to[k] = out[chunk.value - k];
        break;
    case LZ_UNDEFINED:
        break;
    }
}

int UnpackSnesLz(const SnesLzDialect& dialect, const uint8_t* packed, size_t packedSize, uint8_t* out,
                 size_t capacity, const UnpackOptions& options, UnpackResult* result)
{
    *result = UnpackResult{};
    const size_t limit = capacity < SNES_LZ_LIMIT ? capacity : SNES_LZ_LIMIT;
    size_t at = 0;
    for (;;) {
        SnesLzChunk chunk;
        int error = ReadSnesLzChunk(packed, packedSize, at, dialect, options.lenient, &chunk);
        size_t needs = 0;
        int fault = CODEC_OK;
        if (error == CODEC_OK && !chunk.end)
            error = SnesLzChunkNeeds(chunk, &needs, &fault);
        if (error == CODEC_OK && result->size < needs)
            error = fault;
        if (error == CODEC_OK && !chunk.end && chunk.output > limit - result->size)
            error = CODEC_TOO_LARGE;
        if (error != CODEC_OK)
            return RefuseBlock(result, error, at, error == CODEC_TRUNCATED ? packedSize : at);
        if (chunk.end) {
            result->read = chunk.next;
            return CODEC_OK;
        }
        if (chunk.undefinedAsCopy)
            result->warnings |= CODEC_WARN_UNDEFINED_AS_COPY;
        RunChunk(chunk, packed, out, result->size);
        result->size += chunk.output;
        at = chunk.next;
    }
}

}  // namespace

int UnpackLz1(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
              const UnpackOptions& options, UnpackResult* result)
{
    return UnpackSnesLz(LZ1_DIALECT, packed, packedSize, out, capacity, options, result);
}

int UnpackLz2(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
              const UnpackOptions& options, UnpackResult* result)
{
    return UnpackSnesLz(LZ2_DIALECT, packed, packedSize, out, capacity, options, result);
}

int UnpackLz5(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
              const UnpackOptions& options, UnpackResult* result)
{
    return UnpackSnesLz(LZ5_DIALECT, packed, packedSize, out, capacity, options, result);
}

int UnpackHal(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
              const UnpackOptions& options, UnpackResult* result)
{
    return UnpackSnesLz(HAL_DIALECT, packed, packedSize, out, capacity, options, result);
}
