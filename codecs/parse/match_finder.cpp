// The combined text is the data (after the prefill, for plain copies) with
// a second text after it for the other kinds, each byte b as the symbol
// b + 2, so that 0 can end the text and 1 part the two: a prefix shared
// with a source's suffix then never runs past the data's end.
//
// The sweep goes through the data's positions in order, keeping the ranks
// of the sources allowed at the position in a set; the set's neighbours of
// the position's own rank give its longest copy, their shared prefix the
// least of the LCP array between the two ranks (a sparse table of minima
// answers that at once).
#include "codecs/parse/match_finder.h"

#include <algorithm>

#include "codecs/codec.h"
#include "codecs/parse/suffix_array.h"

namespace {

constexpr int32_t END_SYMBOL = 0;
constexpr int32_t PART_SYMBOL = 1;
constexpr int32_t ALPHABET = 258;

constexpr uint8_t ReverseBits(uint8_t b)
{
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// What the copy's source byte at `position` of the second text is.
int32_t SecondTextSymbol(const uint8_t* data, size_t size, MatchText text, size_t position)
{
    switch (text) {
    case MATCH_INVERTED:
        return (data[position] ^ 0xFF) + 2;
    case MATCH_BIT_REVERSED:
        return ReverseBits(data[position]) + 2;
    case MATCH_BACKWARD:
        return data[size - 1 - position] + 2;
    default:
        return data[position] + 2;
    }
}

// A set of ranks: a bit a rank, and above it a bit for every word that
// has any, up to a single word, so the nearest member either side of a
// rank is found a word at a time.
class RankSet {
public:
    bool Allocate(size_t count)
    {
        levels_ = 0;
        size_t words = (count + 63) / 64;
        for (;;) {
            if (levels_ == MAX_LEVELS || !words_[levels_].AllocateZeroed(words))
                return false;
            ++levels_;
            if (words <= 1)
                return true;
            words = (words + 63) / 64;
        }
    }

    void Insert(int64_t x)
    {
        for (int level = 0; level < levels_; ++level, x >>= 6)
            words_[level][size_t(x >> 6)] |= uint64_t{1} << (x & 63);
    }

    void Erase(int64_t x)
    {
        for (int level = 0; level < levels_; ++level, x >>= 6) {
            uint64_t& word = words_[level][size_t(x >> 6)];
            word &= ~(uint64_t{1} << (x & 63));
            if (word != 0)
                return;
        }
    }

    // The least member above x, or -1.
    int64_t Next(int64_t x) const { return NextAt(0, x); }
    // The greatest member below x, or -1.
    int64_t Previous(int64_t x) const { return PreviousAt(0, x); }

private:
    static constexpr int MAX_LEVELS = 6;

    int64_t NextAt(int level, int64_t x) const
    {
        const int64_t w = x >> 6;
        const int bit = int(x & 63);
        const uint64_t above = bit == 63 ? 0 : words_[level][size_t(w)] & (~uint64_t{0} << (bit + 1));
        if (above)
            return (w << 6) + __builtin_ctzll(above);
        if (level + 1 == levels_)
            return -1;
        const int64_t next = NextAt(level + 1, w);
        return next < 0 ? -1 : (next << 6) + __builtin_ctzll(words_[level][size_t(next)]);
    }

    int64_t PreviousAt(int level, int64_t x) const
    {
        const int64_t w = x >> 6;
        const int bit = int(x & 63);
        const uint64_t below = words_[level][size_t(w)] & ((uint64_t{1} << bit) - 1);
        if (below)
            return (w << 6) + 63 - __builtin_clzll(below);
        if (level + 1 == levels_)
            return -1;
        const int64_t previous = PreviousAt(level + 1, w);
        return previous < 0 ? -1 : (previous << 6) + 63 - __builtin_clzll(words_[level][size_t(previous)]);
    }

    WorkArray<uint64_t> words_[MAX_LEVELS];
    int levels_ = 0;
};

// The prefix that the suffixes at ranks a < b share.
int32_t SharedPrefix(const MatchIndex& index, int64_t a, int64_t b)
{
    const int64_t low = a + 1, count = b - a;
    const int level = 63 - __builtin_clzll(uint64_t(count));
    const int32_t* row = index.lcpMin.data() + size_t(level) * size_t(index.length);
    return std::min(row[low], row[b - (int64_t{1} << level) + 1]);
}

// Where the source at data position `source` stands in the combined text.
int64_t SourceIndex(const MatchIndex& index, int64_t source)
{
    if (index.text == MATCH_PLAIN)
        return int64_t(index.prefill) + source;
    const int64_t second = int64_t(index.size) + 1;
    return index.text == MATCH_BACKWARD ? second + int64_t(index.size) - 1 - source : second + source;
}

// And back: the data position of the source at `at` of the combined text.
int64_t SourcePosition(const MatchIndex& index, int64_t at)
{
    if (index.text == MATCH_PLAIN)
        return at - int64_t(index.prefill);
    const int64_t second = at - int64_t(index.size) - 1;
    return index.text == MATCH_BACKWARD ? int64_t(index.size) - 1 - second : second;
}

int64_t QueryIndex(const MatchIndex& index, size_t position)
{
    return int64_t(position) + (index.text == MATCH_PLAIN ? int64_t(index.prefill) : 0);
}

}  // namespace

int BuildMatchIndex(const uint8_t* data, size_t size, MatchText text, size_t prefill, MatchIndex* index)
{
    index->text = text;
    index->size = size;
    index->prefill = text == MATCH_PLAIN ? prefill : 0;
    const size_t length = text == MATCH_PLAIN ? index->prefill + size + 1 : 2 * size + 2;
    if (length > size_t(INT32_MAX) / 2)
        return CODEC_NO_MEMORY;
    index->length = int32_t(length);
    WorkArray<int32_t> symbols;
    if (!symbols.Allocate(length) || !index->sa.Allocate(length) || !index->rank.Allocate(length))
        return CODEC_NO_MEMORY;
    size_t at = 0;
    if (text == MATCH_PLAIN) {
        for (size_t i = 0; i < index->prefill; ++i)
            symbols[at++] = 2;
        for (size_t i = 0; i < size; ++i)
            symbols[at++] = data[i] + 2;
    } else {
        for (size_t i = 0; i < size; ++i)
            symbols[at++] = data[i] + 2;
        symbols[at++] = PART_SYMBOL;
        for (size_t i = 0; i < size; ++i)
            symbols[at++] = SecondTextSymbol(data, size, text, i);
    }
    symbols[at] = END_SYMBOL;
    if (!BuildSuffixArray(symbols.data(), index->length, ALPHABET, index->sa.data()))
        return CODEC_NO_MEMORY;
    index->levels = 1;
    while ((size_t{1} << index->levels) <= length)
        ++index->levels;
    if (!index->lcpMin.Allocate(size_t(index->levels) * length))
        return CODEC_NO_MEMORY;
    int32_t* lcp = index->lcpMin.data();
    BuildLcpArray(symbols.data(), index->length, index->sa.data(), index->rank.data(), lcp);
    for (int32_t level = 1; level < index->levels; ++level) {
        const int32_t* below = lcp + size_t(level - 1) * length;
        int32_t* row = lcp + size_t(level) * length;
        const size_t half = size_t{1} << (level - 1);
        for (size_t r = 0; r + 2 * half <= length; ++r)
            row[r] = std::min(below[r], below[r + half]);
    }
    return CODEC_OK;
}

int FindLongestMatches(const MatchIndex& index, const MatchWindow& window, int32_t* length, int32_t* source)
{
    RankSet allowed;
    if (!allowed.Allocate(size_t(index.length)))
        return CODEC_NO_MEMORY;
    const bool backward = index.text == MATCH_BACKWARD;
    const int64_t nearest = backward ? 1 : int64_t(window.nearest);
    const int64_t farthest = backward ? 0 : int64_t(window.farthest);
    const int64_t firstSource = index.text == MATCH_PLAIN ? -int64_t(index.prefill) : 0;
    int64_t nextAdded = firstSource;
    int64_t nextRemoved = firstSource;
    for (size_t i = 0; i < index.size; ++i) {
        const int64_t highest = int64_t(i) - nearest;
        const int64_t lowest = farthest ? std::max(firstSource, int64_t(i) - farthest) : firstSource;
        for (; nextAdded <= highest; ++nextAdded)
            allowed.Insert(index.rank[size_t(SourceIndex(index, nextAdded))]);
        for (; nextRemoved < lowest; ++nextRemoved)
            if (nextRemoved < nextAdded)
                allowed.Erase(index.rank[size_t(SourceIndex(index, nextRemoved))]);
        nextAdded = std::max(nextAdded, nextRemoved);

        const int64_t rank = index.rank[size_t(QueryIndex(index, i))];
        int32_t best = 0;
        int64_t bestRank = -1;
        if (const int64_t before = allowed.Previous(rank); before >= 0) {
            best = SharedPrefix(index, before, rank);
            bestRank = before;
        }
        if (const int64_t after = allowed.Next(rank); after >= 0) {
            if (const int32_t shared = SharedPrefix(index, rank, after); shared > best) {
                best = shared;
                bestRank = after;
            }
        }
        length[i] = std::min(best, window.longest);
        source[i] = best > 0 ? int32_t(SourcePosition(index, index.sa[size_t(bestRank)])) : 0;
    }
    return CODEC_OK;
}
