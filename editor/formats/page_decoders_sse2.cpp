// The 16-byte path: two tiles side by side in SSE2 vectors, part of every
// x86-64 processor, so this file needs no target of its own. The columns
// left over go to the portable decoders.
#include "editor/formats/page_decoders.h"

#if KELP_X86_VECTORS

#include "editor/formats/tile_pairs.h"

const PageDecoders SSE2_PAGE_DECODERS = BlockPageDecoders<Lanes<16>, PORTABLE_PAGE_DECODERS>::TABLE;

#endif
