// LZSS as Okumura's program lays it out, the core that dozens of SNES games
// put behind their own headers:
//
//   a flag byte before every eight commands, its bits from the lowest up:
//   1  a literal byte follows
//   0  a reference follows: b0 b1, ring position b0 | (b1 & F0) << 4 and
//      length (b1 & 0F) + 3, 3-18
//
// Every byte written also goes into a 4 KiB ring, at the write position,
// which starts at FEE; a reference reads the ring from its position on, a
// byte at a time, each byte stored before the next is read. The ring starts
// full of the prefill (0x00 in the SNES games), which a reference may read
// before it is written over. Nothing marks the end: the caller knows the
// size, and the block ends where it is reached, even within a flag group.
//
// In terms of the output, a reference at output position i with ring
// position p reads from distance d = (FEE + i - p) mod 4096 back (d = 0
// meaning 4096), the bytes before the output's start being the prefill.
#include <cstring>

#include "codecs/block_refusal.h"
#include "codecs/parse/copy_parse.h"
#include "codecs/flag_groups.h"
#include "codecs/format_routines.h"

namespace {

constexpr size_t RING_SIZE = 0x1000;
constexpr size_t RING_START = 0xFEE;
constexpr size_t SHORTEST = 3;
constexpr size_t LONGEST = 18;
constexpr size_t LZSS_LIMIT = 0x10000;

// The byte a reference reads at output position `from` (negative: in the
// ring's prefill); false when the prefill is not known.
bool RingByte(const uint8_t* out, int64_t from, int prefill, uint8_t* byte)
{
    if (from >= 0) {
        *byte = out[from];
        return true;
    }
    if (prefill == CODEC_PREFILL_UNKNOWN)
        return false;
    *byte = uint8_t(prefill);
    return true;
}

}  // namespace

int UnpackLzss(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
               const UnpackOptions& options, UnpackResult* result)
{
    *result = UnpackResult{};
    if (!options.sizeGiven)
        return RefuseBlock(result, CODEC_SIZE_NEEDED, 0, 0);
    const size_t limit = capacity < LZSS_LIMIT ? capacity : LZSS_LIMIT;
    if (options.size > limit)
        return RefuseBlock(result, CODEC_TOO_LARGE, 0, 0);
    const size_t size = options.size;
    FlagReader flags{FLAGS_LOW_FIRST};
    size_t at = 0, written = 0;
    while (written < size) {
        bool literal = false;
        if (!flags.Next(packed, packedSize, &at, &literal))
            return RefuseBlock(result, CODEC_NO_END, at, at);
        if (literal) {
            if (at >= packedSize)
                return RefuseBlock(result, CODEC_NO_END, at, at);
            out[written++] = packed[at++];
            continue;
        }
        if (packedSize - at < 2)
            return RefuseBlock(result, at == packedSize ? CODEC_NO_END : CODEC_TRUNCATED, at, packedSize);
        const size_t position = packed[at] | (size_t(packed[at + 1]) & 0xF0) << 4;
        size_t length = (packed[at + 1] & 0x0F) + SHORTEST;
        size_t distance = (RING_START + written - position) % RING_SIZE;
        if (distance == 0)
            distance = RING_SIZE;
        if (!FitToSize(&length, size - written, options, result))
            return RefuseBlock(result, CODEC_OVERRUN, at, at);
        const int64_t from = int64_t(written) - int64_t(distance);
        if (from >= 0 && distance >= length) {
            std::memcpy(out + written, out + from, length);
            written += length;
        } else {
            for (size_t k = 0; k < length; ++k, ++written)
                if (!RingByte(out, int64_t(written) - int64_t(distance), options.prefill, out + written))
                    return RefuseBlock(result, CODEC_RING_UNKNOWN, at, at);
        }
        at += 2;
    }
    result->size = written;
    result->read = at;
    return CODEC_OK;
}

int PackLzss(const uint8_t* data, size_t size, const PackOptions&, uint8_t* out, size_t* packedSize)
{
    *packedSize = 0;
    if (size > LZSS_LIMIT)
        return CODEC_TOO_LARGE;
    // The ring's zeros before the data are there to copy from.
    const MatchWindow window = {.nearest = 1, .farthest = RING_SIZE, .longest = int32_t(LONGEST)};
    const ParseClass copies = {.shortest = int32_t(SHORTEST), .longest = int32_t(LONGEST), .cost = 2,
                               .costPerByte = 0};
    CopyParse parse;
    if (int error = FindCopyParse(data, size, RING_SIZE, window, &copies, 1, &parse); error != CODEC_OK)
        return error;
    FlagWriter flags{FLAGS_LOW_FIRST};
    size_t at = 0, i = 0;
    for (size_t s = 0; s < parse.steps.size(); ++s) {
        const size_t length = size_t(parse.steps[s].length);
        flags.Next(out, &at, parse.steps[s].kind == 0);
        if (parse.steps[s].kind == 0) {
            out[at++] = data[i];
        } else {
            // The source's place in the ring, the prefill's included.
            const size_t position = size_t((int64_t(RING_START) + parse.source[i]) & int64_t(RING_SIZE - 1));
            out[at++] = uint8_t(position);
            out[at++] = uint8_t((position >> 4 & 0xF0) | (length - SHORTEST));
        }
        i += length;
    }
    *packedSize = at;
    return CODEC_OK;
}
