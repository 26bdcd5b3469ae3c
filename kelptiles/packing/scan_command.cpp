// scan: the plausible blocks of a ROM in one format (codecs/block_scan.h),
// one line each on standard output: the offset in six hexadecimal digits,
// then the packed and the unpacked bytes in decimal.
#include <cstdio>
#include <vector>

#include "codecs/block_scan.h"
#include "kelptiles/packing/packing_commands.h"
#include "kelptiles/packing/packing_options.h"
#include "kelptiles/tiles_files.h"
#include "kelptiles/tiles_messages.h"

namespace {

constexpr PackingCommandLine SCAN_LINE = {
    .usage = "kelptiles scan ROM --compression NAME [--min-size N]",
    .files = 1,
    .takesOffset = false,
    .takesSize = false,
    .takesLeastSize = true,
};

constexpr size_t LARGEST_ROM = size_t{1} << 30;

void PrintBlock(void*, const FoundBlock& block)
{
    std::printf("%06zX %zu %zu\n", block.offset, block.packed, block.unpacked);
}

}  // namespace

const char SCAN_HELP[] =
    "Usage: kelptiles scan ROM --compression NAME [--min-size N]\n"
    "\n"
    "scan lists the blocks of the ROM that the strict decoder takes and that\n"
    "look like tiles: an end reached cleanly, at least --min-size unpacked\n"
    "bytes (default 256) in whole 16-byte units, fewer packed bytes than\n"
    "unpacked; the GBA's on a word, with their type byte. One line a block:\n"
    "OFFSET PACKED UNPACKED (hexadecimal, then two decimal counts). Of blocks\n"
    "that overlap, the one that unpacks to the most comes first, and those\n"
    "that overlap a better one are left out. lzss blocks have no end of their\n"
    "own and cannot be scanned for.\n";

int RunScanCommand(int argc, char** argv)
{
    PackingOptions options;
    if (int status = ReadPackingOptions(argc, argv, SCAN_LINE, &options); status != 0)
        return status;
    const Codec& codec = *options.codec;
    if (codec.needsSize)
        return TilesMisuseOf(SCAN_LINE.usage, "%s blocks have no end and no size of their own: scan cannot tell "
                             "where one ends", codec.name);
    std::vector<uint8_t> rom;
    if (int status = ReadWholeFile(options.files[0], LARGEST_ROM, &rom); status != 0)
        return status;
    const ScanRules rules = {.leastSize = size_t(options.leastSize), .unit = 16};
    if (ScanForBlocks(codec, rom.data(), rom.size(), rules, PrintBlock, nullptr) != CODEC_OK)
        return TilesFailure("Out of memory for the scan of %s.", options.files[0]);
    return 0;
}
