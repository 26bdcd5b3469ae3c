// The longest copy an encoder can make at every position, and where from.
//
// A copy's cost does not depend on its source, so an optimal parse needs at
// each position only the longest run that some allowed source gives (any
// shorter length of it is a copy too). The search is exact: the data and
// the text the copies read from are put into one suffix array; among the
// suffixes of the allowed sources, the two that sort nearest to the
// position's own suffix share the longest prefix with it.
//
// The text a copy reads is the data itself (a plain copy), or the data with
// every byte inverted or bit-reversed (LC_LZ5's and HAL's transformed
// copies), read forwards, or the data read backwards (HAL's backward copy).
// A plain copy may also read a prefill of zeros before the data: the LZSS
// ring's first contents.
//
// Implemented in codecs/parse/match_finder.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codecs/parse/work_array.h"

enum MatchText {
    MATCH_PLAIN,         // out[i + k] = out[s + k]
    MATCH_INVERTED,      // out[i + k] = out[s + k] ^ FF
    MATCH_BIT_REVERSED,  // out[i + k] = out[s + k] with bits 0-7 reversed
    MATCH_BACKWARD,      // out[i + k] = out[s - k]
};

// The suffix array of the data beside the text its copies read.
struct MatchIndex {
    MatchText text = MATCH_PLAIN;
    size_t size = 0;     // the data's bytes
    size_t prefill = 0;  // zeros before the data that plain copies may read
    int32_t length = 0;  // of the combined text, its end marker included
    WorkArray<int32_t> rank;
    WorkArray<int32_t> sa;
    // lcpMin[level * length + r]: the least shared prefix among the 2^level
    // neighbouring pairs from r on.
    WorkArray<int32_t> lcpMin;
    int32_t levels = 0;
};

// Indexes `size` bytes of `data` for copies of the kind `text`; `prefill`
// zeros only with MATCH_PLAIN. CODEC_OK or CODEC_NO_MEMORY.
int BuildMatchIndex(const uint8_t* data, size_t size, MatchText text, size_t prefill, MatchIndex* index);

// Which sources a copy at position i may read: from i - farthest to
// i - nearest (farthest 0: from the first byte, or the first prefill byte),
// and for a backward copy from any position before i.
struct MatchWindow {
    size_t nearest = 1;
    size_t farthest = 0;
    int32_t longest = 0;  // no copy is longer
};

// For every position i: length[i] the longest copy (0 when there is none),
// source[i] its source position (negative in the prefill; for a backward
// copy, the position it reads first). CODEC_OK or CODEC_NO_MEMORY.
int FindLongestMatches(const MatchIndex& index, const MatchWindow& window, int32_t* length, int32_t* source);
