// The GBA BIOS's run-length format (type 30h):
//
//   header  a little-endian word: 30h in bits 0-7, the unpacked size above
//   then    blocks, each a flag byte f:
//           f & 80  a run: (f & 7F) + 3 copies (3-130) of the byte after it
//           else    (f & 7F) + 1 literal bytes (1-128) follow
//
// The block ends when the size is reached. The encoder is the optimal
// parse over the two blocks, so a run of two stays inside a literal.
#include <cstring>

#include "codecs/format_routines.h"
#include "codecs/gba_header.h"
#include "codecs/parse/optimal_parse.h"

namespace {

constexpr uint8_t TYPE_RLE = 0x30;
constexpr size_t SHORTEST_RUN = 3;
constexpr size_t LONGEST_RUN = 130;
constexpr size_t LONGEST_LITERAL = 128;

}  // namespace

int UnpackGbaRle(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
                 const UnpackOptions& options, UnpackResult* result)
{
    size_t size = 0;
    if (int error = ReadGbaHeader(packed, packedSize, TYPE_RLE, capacity, &size, result); error != CODEC_OK)
        return error;
    size_t at = GBA_HEADER_SIZE, written = 0;
    while (written < size) {
        if (at >= packedSize)
            return RefuseBlock(result, CODEC_NO_END, at, at);
        const uint8_t flag = packed[at];
        const bool run = flag & 0x80;
        size_t length = (flag & 0x7F) + (run ? SHORTEST_RUN : 1);
        const size_t operand = run ? 1 : length;
        if (packedSize - at - 1 < operand)
            return RefuseBlock(result, CODEC_TRUNCATED, at, at);
        if (!FitToSize(&length, size - written, options, result))
            return RefuseBlock(result, CODEC_OVERRUN, at, at);
        if (run)
            std::memset(out + written, packed[at + 1], length);
        else
            std::memcpy(out + written, packed + at + 1, length);
        written += length;
        at += 1 + operand;
    }
    result->size = written;
    result->read = at;
    return CODEC_OK;
}

int PackGbaRle(const uint8_t* data, size_t size, const PackOptions&, uint8_t* out, size_t* packedSize)
{
    *packedSize = 0;
    if (size > GBA_LIMIT)
        return CODEC_TOO_LARGE;
    WorkArray<int32_t> runs;
    if (!runs.Allocate(size + 1))
        return CODEC_NO_MEMORY;
    for (size_t i = size; i-- > 0;)
        runs[i] = i + 1 < size && data[i + 1] == data[i] ? runs[i + 1] + 1 : 1;
    ParseKind kinds[2];
    kinds[0].classCount = 1;
    kinds[0].classes[0] = {1, int32_t(LONGEST_LITERAL), 1, 1};
    kinds[1].reach = runs.data();
    kinds[1].classCount = 1;
    kinds[1].classes[0] = {int32_t(SHORTEST_RUN), int32_t(LONGEST_RUN), 2, 0};
    WorkArray<ParseStep> steps;
    if (int error = FindCheapestParse(size, kinds, 2, 1, &steps); error != CODEC_OK)
        return error;
    PutGbaHeader(TYPE_RLE, size, out);
    size_t at = GBA_HEADER_SIZE, i = 0;
    for (size_t s = 0; s < steps.size(); ++s) {
        const size_t length = size_t(steps[s].length);
        if (steps[s].kind == 1) {
            out[at++] = uint8_t(0x80 | (length - SHORTEST_RUN));
            out[at++] = data[i];
        } else {
            out[at++] = uint8_t(length - 1);
            std::memcpy(out + at, data + i, length);
            at += length;
        }
        i += length;
    }
    *packedSize = at;
    return CODEC_OK;
}
