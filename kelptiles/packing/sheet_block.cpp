#include "kelptiles/packing/sheet_block.h"

#include <cstdio>

#include "editor/editor_state.h"
#include "editor/packed/packed_block.h"
#include "kelptiles/progress_line.h"
#include "kelptiles/tiles_messages.h"

int OpenSheetBlock(const TilesOptions& options, TilesOptions* sheet)
{
    *sheet = options;
    const Codec& codec = *options.compression;
    if (options.offset >= RomSize)
        return TilesFailure("%s: --offset %06X is past its end (%d bytes).", RomPath, options.offset, RomSize);
    UnpackResult result;
    const int error = OpenPackedBlock(codec, options.offset, size_t(options.size), &result);
    if (error == PACKED_NO_ROOM)
        return TilesFailure("%s: the %s block at %06X unpacks to %zu bytes, more than the ROM's %d that the "
                            "extension formats read.",
                            RomPath, codec.name, options.offset, result.size, RomSize);
    if (error != CODEC_OK)
        return TilesFailure("%s: no %s block at %06X: %s at packed byte %zu (%06zX).", RomPath, codec.name,
                            options.offset, CodecErrorText(error), result.at, size_t(options.offset) + result.at);
    sheet->offset = 0;
    return 0;
}

int PutSheetBlockBack(const TilesOptions& options, bool changed)
{
    if (!PackedBlockOpen())
        return 0;
    const PackedBlock block = OpenBlock;
    if (!changed) {
        ClosePackedBlock();
        return 0;
    }
    const PackedFit fit = PutPackedBlockBack();
    ClosePackedBlock();
    if (fit.error == CODEC_TOO_LARGE)
        return TilesFailure("Packed block needs %zu bytes; it has room for %zu.", fit.needs, fit.room);
    if (fit.error != CODEC_OK)
        return TilesFailure("Out of memory for packing the block.");
    EndProgress();
    std::printf("%s: the %s block at %06X %s into %zu of its %zu bytes.\n", RomPath, block.codec->name,
                block.offset, options.dryRun ? "would pack" : "packs", fit.needs, fit.room);
    return 0;
}
