// The optimal parse every encoder shares: the cheapest way to cover the data
// with the format's commands, found as a shortest path over the positions.
//
// A kind of command (a literal run, a fill, a copy) can cover at position i
// any length up to its reach there (the longest run of equal bytes, the
// longest copy), in a few classes of lengths, each with its own cost: a
// fixed part (the command's header and operand) and a part for each byte
// (a literal's own bytes). So from i a class leads to a whole window of
// positions at one price, and the cheapest of them is kept in a monotone
// queue as the parse runs from the end to the start: each position enters
// and leaves each queue once, and the parse costs a few steps a position,
// whatever the lengths.
//
// That needs a reach that never grows by more than one from one position to
// the previous one (reach(i - 1) <= reach(i) + 1), true of runs and of exact
// longest copies: a copy at i - 1 is one byte longer than a copy at i at
// most, from the source one byte further on.
//
// Formats that gather a flag bit of every command into flag bytes (LZSS, the
// GBA's LZ) parse in groups: a command that starts a group of `group` costs
// the group's flag byte too, so the parse keeps, for every position, the
// cheapest cover for each place in a group.
//
// Implemented in codecs/parse/optimal_parse.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codecs/parse/work_array.h"

struct ParseClass {
    int32_t shortest;     // lengths from this
    int32_t longest;      // to this
    int32_t cost;         // bytes, whatever the length
    int32_t costPerByte;  // and bytes for every byte it covers
};

struct ParseKind {
    int32_t step = 1;                // its lengths are multiples of this (HAL's word fill: 2)
    const int32_t* reach = nullptr;  // reach[i]: how far it can cover from i; null: to the end
    int classCount = 0;
    ParseClass classes[3] = {};
};

// One command of the cheapest cover: its kind (its index among the kinds)
// and the bytes it covers.
struct ParseStep {
    int32_t kind;
    int32_t length;
};

// The cheapest cover of `size` bytes by the `kindCount` kinds, its
// commands in `steps` in order (flag bytes counted in the cost it
// minimises). `group` commands share a flag byte; 1 for formats without
// them. Every position must be coverable by some kind (a literal
// covers anything). CODEC_OK or CODEC_NO_MEMORY.
int FindCheapestParse(size_t size, const ParseKind* kinds, int kindCount, int group, WorkArray<ParseStep>* steps);
