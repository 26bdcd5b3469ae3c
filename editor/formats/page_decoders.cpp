// The portable page decoders, the row decoders tile after tile, and the
// choice of the path in use.
#include "editor/formats/page_decoders.h"

#include "editor/formats/row_codecs.h"

namespace {

using RowDecoder = void (*)(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas);

template <RowDecoder DECODE>
void DecodeTileByTile(const TilePage& page)
{
    for (int32_t row = 0; row < page.rows; ++row) {
        const uint8_t* tile = page.tiles + static_cast<ptrdiff_t>(row) * page.lineBytes;
        for (int32_t column = 0; column < page.columns; ++column, tile += page.tileBytes)
            DECODE(8 * column, row * page.height, page.height, tile, page.canvas);
    }
}

}  // namespace

const PageDecoders PORTABLE_PAGE_DECODERS = {
    DecodeTileByTile<UnpackRows1>, DecodeTileByTile<UnpackRows2>,  DecodeTileByTile<UnpackRows4>,
    DecodeTileByTile<UnpackRows8>, DecodeTileByTile<CopyRowsMode7>,
};

const PageDecoders& CurrentPageDecoders()
{
    switch (VectorPathInUse()) {
#if KELP_X86_VECTORS
    case VECTOR_PATH_SSE2:
        return SSE2_PAGE_DECODERS;
    case VECTOR_PATH_AVX2:
        return AVX2_PAGE_DECODERS;
#endif
    default:
        return PORTABLE_PAGE_DECODERS;
    }
}
