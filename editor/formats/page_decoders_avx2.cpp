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

const PageDecoders AVX2_PAGE_DECODERS = BlockPageDecoders<Lanes<32>, SSE2_PAGE_DECODERS>::TABLE;

KELP_END_AVX2

#endif
