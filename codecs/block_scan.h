// Finding packed blocks in a ROM: at every offset where a block could
// start, whether the strict decoder accepts one there that looks like
// graphics.
//
// A block is plausible when it ends cleanly (its end marker, or its size),
// uses no undefined command and no copy from where there is nothing, unpacks
// to at least the least size asked for and to a whole number of 16-byte
// units (2bpp and 4bpp tiles), and packs smaller than it unpacks. GBA
// blocks start on a word, with the format's type byte and a size of at most
// 256 KiB. LZSS has neither an end nor a size of its own: it cannot be
// scanned.
//
// Blocks found at nearby offsets overlap (a block's inner offsets often
// decode too): each group of overlapping blocks is reported best first, the
// best being the one that unpacks to the most bytes (then the one that packs
// smallest, then the first), and a block that overlaps a better one is left
// out. Groups come in ROM order.
//
// Implemented in codecs/block_scan.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codecs/codec.h"

struct FoundBlock {
    size_t offset;
    size_t packed;    // bytes the decoder read
    size_t unpacked;
};

struct ScanRules {
    size_t leastSize = 256;  // unpacked bytes, at least
    size_t unit = 16;        // unpacked bytes, a multiple of
};

// Calls found(context, block) for every block of `codec`'s format in the
// `size` bytes at `rom`, in the order above. CODEC_OK, CODEC_SIZE_NEEDED for
// a format that cannot be scanned, or CODEC_NO_MEMORY (nothing reported).
int ScanForBlocks(const Codec& codec, const uint8_t* rom, size_t size, const ScanRules& rules,
                  void (*found)(void* context, const FoundBlock& block), void* context);
