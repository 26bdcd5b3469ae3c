#include <cctype>
#include <cstring>
#include <string>

#include "codecs/codec.h"
#include "codecs/format_routines.h"
#include "codecs/gba_header.h"
#include "codecs/snes_lz_chunks.h"

namespace {

// LZSS's games keep to the same 64 KiB as the LC_LZ2 family.
constexpr size_t SNES_LIMIT = SNES_LZ_LIMIT;

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

}  // namespace

const Codec CODECS[] = {
    {.name = "lz1", .title = "LC_LZ1 (A Link to the Past)", .limit = SNES_LIMIT, .alignment = 1,
     .needsSize = false, .unpack = UnpackLz1, .pack = PackLz1},
    {.name = "lz2", .title = "LC_LZ2 (Super Mario World)", .limit = SNES_LIMIT, .alignment = 1,
     .needsSize = false, .unpack = UnpackLz2, .pack = PackLz2},
    {.name = "lz5", .title = "LC_LZ5 (Super Metroid)", .limit = SNES_LIMIT, .alignment = 1,
     .needsSize = false, .unpack = UnpackLz5, .pack = PackLz5},
    {.name = "hal", .title = "HAL (Kirby, EarthBound)", .limit = SNES_LIMIT, .alignment = 1,
     .needsSize = false, .unpack = UnpackHal, .pack = PackHal},
    {.name = "lzss", .title = "LZSS, 4 KiB ring (Dragon Quest)", .limit = SNES_LIMIT, .alignment = 1,
     .needsSize = true, .unpack = UnpackLzss, .pack = PackLzss},
    {.name = "gba-lz10", .title = "GBA LZ77, BIOS type 10h", .limit = GBA_LIMIT, .alignment = 4,
     .needsSize = false, .unpack = UnpackGbaLz10, .pack = PackGbaLz10},
    {.name = "gba-lz11", .title = "GBA/DS LZ11, type 11h", .limit = GBA_LIMIT, .alignment = 4,
     .needsSize = false, .unpack = UnpackGbaLz11, .pack = PackGbaLz11},
    {.name = "gba-rle", .title = "GBA RLE, BIOS type 30h", .limit = GBA_LIMIT, .alignment = 4,
     .needsSize = false, .unpack = UnpackGbaRle, .pack = PackGbaRle},
};

const int CODEC_COUNT = int(sizeof CODECS / sizeof CODECS[0]);

const Codec* FindCodec(const char* name)
{
    for (const Codec& codec : CODECS)
        if (SameName(codec.name, name))
            return &codec;
    return nullptr;
}

const char* CodecNames()
{
    static const std::string names = [] {
        std::string list;
        for (int i = 0; i < CODEC_COUNT; ++i) {
            if (i > 0)
                list += i + 1 == CODEC_COUNT ? " or " : ", ";
            list += CODECS[i].name;
        }
        return list;
    }();
    return names.c_str();
}

const char* CodecErrorText(int error)
{
    switch (error) {
    case CODEC_OK:
        return "no error";
    case CODEC_NO_END:
        return "ends before its end";
    case CODEC_TRUNCATED:
        return "cut short in a command";
    case CODEC_UNDEFINED_COMMAND:
        return "undefined command";
    case CODEC_COPY_AHEAD:
        return "copy from bytes not written yet";
    case CODEC_COPY_BEFORE_START:
        return "copy from before the start";
    case CODEC_DISTANCE_ZERO:
        return "copy from distance 0";
    case CODEC_RING_UNKNOWN:
        return "copy from the unknown ring";
    case CODEC_OVERRUN:
        return "command runs past its size";
    case CODEC_TOO_LARGE:
        return "unpacks past the format's limit";
    case CODEC_BAD_HEADER:
        return "not this format's header";
    case CODEC_SIZE_NEEDED:
        return "needs its unpacked size";
    case CODEC_NO_MEMORY:
        return "out of memory";
    default:
        return "unknown error";
    }
}

size_t PackedRoom(const Codec& codec, size_t packedSize, size_t available)
{
    const size_t unit = codec.alignment ? codec.alignment : 1;
    const size_t room = (packedSize + unit - 1) / unit * unit;
    return room < available ? room : available;
}
