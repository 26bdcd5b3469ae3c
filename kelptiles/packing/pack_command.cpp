// pack: a file's bytes through the format's encoder (the smallest stream
// the format allows), written to OUT as every picture is written.
#include <cstdio>
#include <cstring>
#include <vector>

#include "kelptiles/packing/packing_commands.h"
#include "kelptiles/packing/packing_options.h"
#include "kelptiles/tiles_files.h"
#include "kelptiles/tiles_messages.h"
#include "platform/files/file_replace.h"

namespace {

constexpr PackingCommandLine PACK_LINE = {
    .usage = "kelptiles pack IN OUT --compression NAME",
    .files = 2,
    .takesOffset = false,
    .takesSize = false,
    .takesLeastSize = false,
};

// More than any format packs, read to say how much more.
constexpr size_t LARGEST_INPUT = size_t{1} << 30;

}  // namespace

const char PACK_HELP[] =
    "Usage: kelptiles pack IN OUT --compression NAME\n"
    "\n"
    "pack writes the bytes of IN packed into OUT, as small as the format\n"
    "allows (the GBA's streams safe to unpack into VRAM). The SNES formats\n"
    "hold at most 64 KiB, the GBA's 256 KiB.\n";

int RunPackCommand(int argc, char** argv)
{
    PackingOptions options;
    if (int status = ReadPackingOptions(argc, argv, PACK_LINE, &options); status != 0)
        return status;
    const char* inPath = options.files[0];
    const char* outPath = options.files[1];
    const Codec& codec = *options.codec;
    std::vector<uint8_t> data;
    if (int status = ReadWholeFile(inPath, LARGEST_INPUT, &data); status != 0)
        return status;
    if (data.size() > codec.limit)
        return TilesFailure("%s: %zu bytes; %s packs at most %zu.", inPath, data.size(), codec.name, codec.limit);
    std::vector<uint8_t> packed(PackedBound(data.size()));
    size_t size = 0;
    if (int error = codec.pack(data.data(), data.size(), PackOptions{}, packed.data(), &size); error != CODEC_OK)
        return TilesFailure("%s cannot be packed: %s.", inPath, CodecErrorText(error));
    if (int error = ReplaceFileContents(outPath, 0, packed.data(), size); error != 0)
        return TilesFailure("%s was not written (%s).", outPath, std::strerror(error));
    const double percent = data.empty() ? 100.0 : 100.0 * double(size) / double(data.size());
    std::printf("%s: %zu bytes packed into %zu (%.1f%%)", outPath, data.size(), size, percent);
    if (codec.needsSize)
        std::printf("; unpack it with --size %zu", data.size());
    std::printf(".\n");
    return 0;
}
