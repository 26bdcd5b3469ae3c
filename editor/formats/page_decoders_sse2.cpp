// The 16-byte path: two tiles side by side in SSE2 vectors, part of every
// x86-64 processor, so this file needs no target of its own. The columns
// left over go to the portable decoders.
#include "editor/formats/page_decoders.h"

#if KELP_X86_VECTORS

#include "editor/formats/tile_pairs.h"

namespace {

using Sse2 = Lanes<16>;

template <PageFormat FORMAT, PairDecoder DECODE>
void DecodeInPairs(const TilePage& page)
{
    const int32_t done = DecodeTileBlocks<Sse2, DECODE>(page);
    if (done < page.columns)
        PORTABLE_PAGE_DECODERS[FORMAT](ColumnsFrom(page, done));
}

}  // namespace

const PageDecoders SSE2_PAGE_DECODERS = {
    DecodeInPairs<PAGE_1BPP, DecodePair1<Sse2>>,   DecodeInPairs<PAGE_2BPP, DecodePair2<Sse2>>,
    DecodeInPairs<PAGE_4BPP, DecodePair4<Sse2>>,   DecodeInPairs<PAGE_8BPP, DecodePair8<Sse2>>,
    DecodeInPairs<PAGE_MODE7, DecodePairMode7<Sse2>>,
};

#endif
