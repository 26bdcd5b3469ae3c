// The page draw of the built-in formats when the whole page lies inside the
// ROM (as the view keeps it): one decoder a format on each vector path
// (platform/vector_paths.h), all giving exactly the same pixels.
//   portable   the row decoders, one tile at a time (the reference)
//   sse2       two tiles side by side in 16-byte vectors (editor/formats/tile_pairs.h)
//   avx2       four tiles side by side in 32-byte vectors
// A wider path decodes the columns its blocks fill and hands the rest of the
// page to the next narrower one; heights other than 8 and 16 go to the
// portable path whole.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "editor/editor_state.h"
#include "platform/vector_paths.h"

// A page whose every byte lies inside the ROM: `rows` rows of `columns`
// tiles of `height` rows (1-16), each tile `tileBytes` long; row r of tiles
// starts at tiles + r x lineBytes, its tiles back to back. The tile in
// column c, row r goes to (8c, r x height) of the area starting at `canvas`,
// rows CANVAS_STRIDE bytes apart.
struct TilePage {
    const uint8_t* tiles;
    int32_t tileBytes;
    int32_t lineBytes;
    int32_t height;
    int32_t columns;
    int32_t rows;
    uint8_t* canvas;
};

// The columns of `page` from `first` on, as a page of their own.
inline TilePage ColumnsFrom(const TilePage& page, int32_t first)
{
    TilePage rest = page;
    rest.tiles += static_cast<ptrdiff_t>(first) * page.tileBytes;
    rest.canvas += 8 * first;
    rest.columns -= first;
    return rest;
}

enum PageFormat { PAGE_1BPP, PAGE_2BPP, PAGE_4BPP, PAGE_8BPP, PAGE_MODE7, PAGE_FORMATS };

using PageDecoder = void (*)(const TilePage& page);
using PageDecoders = std::array<PageDecoder, PAGE_FORMATS>;

extern const PageDecoders PORTABLE_PAGE_DECODERS;
#if KELP_X86_VECTORS
extern const PageDecoders SSE2_PAGE_DECODERS;
extern const PageDecoders AVX2_PAGE_DECODERS;
#endif

// The decoders of the path in use.
const PageDecoders& CurrentPageDecoders();
