// unpack: the block at --offset of the ROM, through the strict decoder, its
// unpacked bytes written to OUT as every picture is written (a failure
// leaves no file and an older one as it was).
#include <cstdio>
#include <cstring>
#include <vector>

#include "kelptiles/packing/packing_commands.h"
#include "kelptiles/packing/packing_options.h"
#include "kelptiles/same_file.h"
#include "kelptiles/tiles_files.h"
#include "kelptiles/tiles_messages.h"
#include "platform/files/file_replace.h"

namespace {

constexpr PackingCommandLine UNPACK_LINE = {
    .usage = "kelptiles unpack ROM OUT --compression NAME --offset N [--size N]",
    .files = 2,
    .takesOffset = true,
    .takesSize = true,
    .takesLeastSize = false,
};

// A ROM is read whole; none is larger than this.
constexpr size_t LARGEST_ROM = size_t{1} << 30;

}  // namespace

const char UNPACK_HELP[] =
    "Usage: kelptiles unpack ROM OUT --compression NAME --offset N [--size N]\n"
    "\n"
    "unpack writes the unpacked bytes of the packed block at --offset of the\n"
    "ROM (hexadecimal, as export takes it) into OUT, or says why there is no\n"
    "block there and where in it the fault is. The compressions are lz1, lz2,\n"
    "lz5, hal, lzss, gba-lz10, gba-lz11 and gba-rle; an lzss block has no end\n"
    "of its own, so --size gives its unpacked size (decimal, or 0x and hex).\n";

int RunUnpackCommand(int argc, char** argv)
{
    PackingOptions options;
    if (int status = ReadPackingOptions(argc, argv, UNPACK_LINE, &options); status != 0)
        return status;
    const char* romPath = options.files[0];
    const char* outPath = options.files[1];
    const Codec& codec = *options.codec;
    std::vector<uint8_t> rom;
    if (int status = ReadWholeFile(romPath, LARGEST_ROM, &rom); status != 0)
        return status;
    if (size_t(options.offset) >= rom.size())
        return TilesFailure("%s: --offset %06X is past its end (%zu bytes).", romPath, options.offset, rom.size());
    if (SameFile(romPath, outPath))
        return TilesFailure("%s is the ROM itself; the unpacked bytes need a file of their own.", outPath);
    UnpackOptions unpack;
    unpack.sizeGiven = codec.needsSize;
    unpack.size = size_t(options.size);
    std::vector<uint8_t> out(codec.limit);
    UnpackResult result;
    const size_t offset = size_t(options.offset);
    if (codec.unpack(rom.data() + offset, rom.size() - offset, out.data(), out.size(), unpack, &result) != CODEC_OK)
        return TilesFailure("%s: no %s block at %06zX: %s at packed byte %zu (%06zX).", romPath, codec.name, offset,
                            CodecErrorText(result.error), result.at, offset + result.at);
    if (int error = ReplaceFileContents(outPath, 0, out.data(), result.size); error != 0)
        return TilesFailure("%s was not written (%s).", outPath, std::strerror(error));
    std::printf("%s: the %s block at %06zX unpacks from %zu bytes to %zu; %s written.\n", romPath, codec.name, offset,
                result.read, result.size, outPath);
    if (result.warnings & CODEC_WARN_DISTANCE_ONE)
        std::printf("%s: it copies from the byte just written, which the GBA's VRAM routine cannot.\n", romPath);
    return 0;
}
