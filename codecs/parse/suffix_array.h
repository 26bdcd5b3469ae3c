// Suffix arrays, for the encoders' search for the longest copy at every
// position: the suffixes of a text in sorted order, and how long a prefix
// each pair of neighbours shares.
//
// Implemented in codecs/parse/suffix_array.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

// Sorts the suffixes of text[0..n) into sa by induced sorting (SA-IS: linear
// time). The symbols are 0 .. alphabet - 1, and the text ends in its only 0.
// False when memory for the work space runs out.
bool BuildSuffixArray(const int32_t* text, int32_t n, int32_t alphabet, int32_t* sa);

// lcp[r] = the length of the prefix that the suffixes sa[r - 1] and sa[r]
// share, lcp[0] = 0 (Kasai's method); rank gets each suffix's place in sa.
void BuildLcpArray(const int32_t* text, int32_t n, const int32_t* sa, int32_t* rank, int32_t* lcp);
