// The GBA BIOS's LZ77 (type 10h) and the DS tools' LZ11 (type 11h):
//
//   header  a little-endian word: the type in bits 0-7, the unpacked size
//           in bits 8-31
//   then    a flag byte before every eight commands, its bits from the
//           highest down: 0 a literal byte, 1 a copy from distance d back
//
//   LZ10 copy  2 bytes: length (b0 >> 4) + 3 (3-18),
//              d = ((b0 & F) << 8 | b1) + 1 (1-4096)
//   LZ11 copy  by the high nibble h of b0:
//              h >= 2: 2 bytes, length h + 1 (3-16)
//              h = 0:  3 bytes, length ((b0 & F) << 4 | b1 >> 4) + 11h (17-272)
//              h = 1:  4 bytes, length ((b0 & F) << 12 | b1 << 4 | b2 >> 4) + 111h
//                      (273-65808)
//              the last two bytes hold d as in LZ10
//
// The block ends when the size is reached; the rest of its flag byte is
// padding. The VRAM routine writes halfwords, so a copy from distance 1
// would read the byte it has not stored yet: streams for VRAM never have
// one, and a decoder warns of it.
#include <cstring>

#include "codecs/parse/copy_parse.h"
#include "codecs/flag_groups.h"
#include "codecs/format_routines.h"
#include "codecs/gba_header.h"

namespace {

constexpr uint8_t TYPE_LZ10 = 0x10;
constexpr uint8_t TYPE_LZ11 = 0x11;
constexpr size_t FARTHEST = 0x1000;
constexpr int32_t LZ10_LONGEST = 18;
constexpr int32_t LZ11_LONGEST = 0x10110;

// The copies' lengths and costs: LZ10's one kind, LZ11's three.
constexpr ParseClass LZ10_COPIES[] = {{.shortest = 3, .longest = LZ10_LONGEST, .cost = 2, .costPerByte = 0}};
constexpr ParseClass LZ11_COPIES[] = {{.shortest = 3, .longest = 16, .cost = 2, .costPerByte = 0},
                                      {.shortest = 17, .longest = 0x110, .cost = 3, .costPerByte = 0},
                                      {.shortest = 0x111, .longest = LZ11_LONGEST, .cost = 4, .costPerByte = 0}};

struct GbaCopy {
    size_t bytes;  // the command's own
    size_t length;
    size_t distance;
};

// The copy command at packed[at], or false when the input ends inside it.
bool ReadCopy(bool lz11, const uint8_t* packed, size_t packedSize, size_t at, GbaCopy* copy)
{
    const size_t left = packedSize - at;
    if (left < 2)
        return false;
    const uint8_t* b = packed + at;
    const size_t high = b[0] >> 4;
    if (!lz11 || high >= 2) {
        *copy = {2, lz11 ? high + 1 : high + 3, ((size_t(b[0]) & 0xF) << 8 | b[1]) + 1};
        return true;
    }
    if (high == 0) {
        if (left < 3)
            return false;
        *copy = {3, ((size_t(b[0]) & 0xF) << 4 | b[1] >> 4) + 0x11, ((size_t(b[1]) & 0xF) << 8 | b[2]) + 1};
        return true;
    }
    if (left < 4)
        return false;
    *copy = {4, ((size_t(b[0]) & 0xF) << 12 | size_t(b[1]) << 4 | b[2] >> 4) + 0x111,
             ((size_t(b[2]) & 0xF) << 8 | b[3]) + 1};
    return true;
}

int UnpackGbaLz(bool lz11, const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
                const UnpackOptions& options, UnpackResult* result)
{
    size_t size = 0;
    if (int error = ReadGbaHeader(packed, packedSize, lz11 ? TYPE_LZ11 : TYPE_LZ10, capacity, &size, result);
        error != CODEC_OK)
        return error;
    FlagReader flags{FLAGS_HIGH_FIRST};
    size_t at = GBA_HEADER_SIZE, written = 0;
    while (written < size) {
        bool isCopy = false;
        if (!flags.Next(packed, packedSize, &at, &isCopy) || at >= packedSize)
            return RefuseBlock(result, CODEC_NO_END, at, at);
        if (!isCopy) {
            out[written++] = packed[at++];
            continue;
        }
        GbaCopy copy;
        if (!ReadCopy(lz11, packed, packedSize, at, &copy))
            return RefuseBlock(result, CODEC_TRUNCATED, at, at);
        if (copy.distance > written)
            return RefuseBlock(result, CODEC_COPY_BEFORE_START, at, at);
        if (!FitToSize(&copy.length, size - written, options, result))
            return RefuseBlock(result, CODEC_OVERRUN, at, at);
        if (copy.distance == 1)
            result->warnings |= CODEC_WARN_DISTANCE_ONE;
        uint8_t* to = out + written;
        const uint8_t* from = to - copy.distance;
        if (copy.distance >= copy.length)
            std::memcpy(to, from, copy.length);
        else
            for (size_t k = 0; k < copy.length; ++k)
                to[k] = from[k];
        written += copy.length;
        at += copy.bytes;
    }
    result->size = written;
    result->read = at;
    return CODEC_OK;
}

void PutCopy(bool lz11, size_t length, size_t distance, uint8_t* out, size_t* at)
{
    const size_t d = distance - 1;
    if (!lz11) {
        out[(*at)++] = uint8_t((length - 3) << 4 | d >> 8);
    } else if (length <= 16) {
        out[(*at)++] = uint8_t((length - 1) << 4 | d >> 8);
    } else if (length <= 0x110) {
        const size_t v = length - 0x11;
        out[(*at)++] = uint8_t(v >> 4);
        out[(*at)++] = uint8_t((v & 0xF) << 4 | d >> 8);
    } else {
        const size_t v = length - 0x111;
        out[(*at)++] = uint8_t(0x10 | v >> 12);
        out[(*at)++] = uint8_t(v >> 4);
        out[(*at)++] = uint8_t((v & 0xF) << 4 | d >> 8);
    }
    out[(*at)++] = uint8_t(d);
}

int PackGbaLz(bool lz11, const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out,
              size_t* packedSize)
{
    *packedSize = 0;
    if (size > GBA_LIMIT)
        return CODEC_TOO_LARGE;
    const MatchWindow window = {.nearest = size_t(options.vramSafe ? 2 : 1),
                                .farthest = FARTHEST,
                                .longest = lz11 ? LZ11_LONGEST : LZ10_LONGEST};
    CopyParse parse;
    if (int error = FindCopyParse(data, size, 0, window, lz11 ? LZ11_COPIES : LZ10_COPIES, lz11 ? 3 : 1, &parse);
        error != CODEC_OK)
        return error;
    PutGbaHeader(lz11 ? TYPE_LZ11 : TYPE_LZ10, size, out);
    FlagWriter flags{FLAGS_HIGH_FIRST};
    size_t at = GBA_HEADER_SIZE, i = 0;
    for (size_t s = 0; s < parse.steps.size(); ++s) {
        const size_t length = size_t(parse.steps[s].length);
        flags.Next(out, &at, parse.steps[s].kind == 1);
        if (parse.steps[s].kind == 0)
            out[at++] = data[i];
        else
            PutCopy(lz11, length, i - size_t(parse.source[i]), out, &at);
        i += length;
    }
    *packedSize = at;
    return CODEC_OK;
}

}  // namespace

int UnpackGbaLz10(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
                  const UnpackOptions& options, UnpackResult* result)
{
    return UnpackGbaLz(false, packed, packedSize, out, capacity, options, result);
}

int UnpackGbaLz11(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
                  const UnpackOptions& options, UnpackResult* result)
{
    return UnpackGbaLz(true, packed, packedSize, out, capacity, options, result);
}

int PackGbaLz10(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize)
{
    return PackGbaLz(false, data, size, options, out, packedSize);
}

int PackGbaLz11(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize)
{
    return PackGbaLz(true, data, size, options, out, packedSize);
}
