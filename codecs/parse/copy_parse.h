// The parse that LZSS and the GBA's LZ77 and LZ11 share: every command a
// literal byte or a copy from a window behind, each with a flag bit, eight
// to a flag byte. The copies' classes of length and cost are the format's.
//
// Implemented in codecs/parse/copy_parse.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codecs/parse/match_finder.h"
#include "codecs/parse/optimal_parse.h"

// The commands of the cheapest stream of `size` bytes of `data`: steps of
// kind 0 (a literal byte) and 1 (a copy), and for every position the source
// of its longest copy (negative in the `prefill` zeros before the data).
struct CopyParse {
    WorkArray<ParseStep> steps;
    WorkArray<int32_t> source;
};

// `window` says from how near and how far a copy reads and how long it is
// at most; `classes` its lengths and costs. CODEC_OK or CODEC_NO_MEMORY.
int FindCopyParse(const uint8_t* data, size_t size, size_t prefill, const MatchWindow& window,
                  const ParseClass* classes, int classCount, CopyParse* parse);
