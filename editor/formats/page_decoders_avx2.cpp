// The 32-byte path: four tiles side by side in AVX2 vectors, a pair in each
// 16-byte lane. Everything from the decoders' headers on is compiled for
// AVX2, and runs only once the processor said it has it. The columns left
// over go to the 16-byte path.
#include "editor/formats/page_decoders.h"

#if KELP_X86_VECTORS

// What the decoders' headers include comes in first, outside the region, so
// that none of the library's own inline functions is compiled for AVX2 here.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

KELP_BEGIN_AVX2

#include "editor/formats/tile_pairs.h"

namespace {

using Avx2 = Lanes<32>;

template <PageFormat FORMAT, PairDecoder DECODE>
void DecodeInQuads(const TilePage& page)
{
    const int32_t done = DecodeTileBlocks<Avx2, DECODE>(page);
    if (done < page.columns)
        SSE2_PAGE_DECODERS[FORMAT](ColumnsFrom(page, done));
}

}  // namespace

const PageDecoders AVX2_PAGE_DECODERS = {
    DecodeInQuads<PAGE_1BPP, DecodePair1<Avx2>>,   DecodeInQuads<PAGE_2BPP, DecodePair2<Avx2>>,
    DecodeInQuads<PAGE_4BPP, DecodePair4<Avx2>>,   DecodeInQuads<PAGE_8BPP, DecodePair8<Avx2>>,
    DecodeInQuads<PAGE_MODE7, DecodePairMode7<Avx2>>,
};

KELP_END_AVX2

#endif
