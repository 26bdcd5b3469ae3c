// The LC_LZ2 family is scanned without decoding at every offset. Its chunks
// do not depend on what came before them, so the chunk at an offset leads to
// one next chunk, and every offset starts a chain that either reaches an end
// marker or breaks (a truncated or undefined chunk, the ROM's end). What a
// chunk needs of the output depends only on how much there is: a copy from
// offset s needs more than s bytes written before it. Starting at x, the
// chunk at y finds T(x) - T(y) bytes written, where T is what a chain
// unpacks from an offset to its end; so x starts a valid block exactly when
// T(x) is within the limit and, for every chunk y of its chain, T(x) is at
// least T(y) + needs(y). Both T and the largest T(y) + needs(y) follow from
// the next chunk's, so one pass from the ROM's end to its start finds every
// block, keeping only the offsets a chunk can reach (a chunk is at most 1026
// bytes).
//
// Blocks found at different offsets that end at the same end marker are
// one chain with different bytes before it: those before the latest often
// only happen to decode and run into it. Weighed from the latest back, an
// earlier one stands for the best after it only when the bytes it adds
// pass for packed bytes themselves, unpacking to more than they take;
// whichever does not stand is left out.
//
// The GBA formats start only on a word with their type byte: their decoders
// are run at every word, and refuse the others at once.
#include "codecs/block_scan.h"

#include <algorithm>
#include <cstring>

#include "codecs/snes_lz_chunks.h"
#include "codecs/parse/work_array.h"

namespace {

// The LC_LZ2 family by name: those formats are scanned by their chunks.
struct SnesLzFormat {
    const char* name;
    const SnesLzDialect* dialect;
};

constexpr SnesLzFormat SNES_LZ_FORMATS[] = {
    {"lz1", &LZ1_DIALECT},
    {"lz2", &LZ2_DIALECT},
    {"lz5", &LZ5_DIALECT},
    {"hal", &HAL_DIALECT},
};

bool Plausible(const ScanRules& rules, size_t packed, size_t unpacked)
{
    return unpacked >= rules.leastSize && unpacked % rules.unit == 0 && packed < unpacked;
}

// What the chain from an offset unpacks to.
struct Chain {
    bool valid;      // it reaches an end marker, every chunk defined and within the limit
    uint32_t total;  // T: the bytes it unpacks
    uint32_t needs;  // the largest T(y) + needs(y) along it
    uint32_t end;    // one past its end marker
};

// A chunk spans at most a long header and 1024 literal bytes.
constexpr size_t CHAIN_RING = 2048;

size_t EndOf(const FoundBlock& block)
{
    return block.offset + block.packed;
}

// Whether `earlier`, ending where `later` does, stands for it: the bytes it
// adds unpack to more than they take.
bool StandsFor(const FoundBlock& earlier, const FoundBlock& later)
{
    return earlier.unpacked > later.unpacked && earlier.unpacked - later.unpacked > earlier.packed - later.packed;
}

// Keeps, of the blocks that share an end marker, the one that stands for
// the others; the rest go. The blocks come and go in ROM order.
void KeepOnePerEnd(WorkList<FoundBlock>* blocks)
{
    FoundBlock* all = blocks->data();
    const size_t count = blocks->size();
    std::sort(all, all + count, [](const FoundBlock& a, const FoundBlock& b) {
        return EndOf(a) != EndOf(b) ? EndOf(a) < EndOf(b) : a.offset > b.offset;
    });
    size_t kept = 0;
    for (size_t first = 0; first < count;) {
        size_t best = first, next = first + 1;
        for (; next < count && EndOf(all[next]) == EndOf(all[first]); ++next)
            if (StandsFor(all[next], all[best]))
                best = next;
        all[kept++] = all[best];
        first = next;
    }
    blocks->Resize(kept);
    std::sort(all, all + kept, [](const FoundBlock& a, const FoundBlock& b) { return a.offset < b.offset; });
}

int FindSnesLzBlocks(const SnesLzDialect& dialect, const uint8_t* rom, size_t size, const ScanRules& rules,
                     WorkList<FoundBlock>* blocks)
{
    WorkArray<Chain> ring;
    if (!ring.Allocate(CHAIN_RING))
        return CODEC_NO_MEMORY;
    ring[size % CHAIN_RING] = {};  // the ROM's end: no end marker there
    for (size_t x = size; x-- > 0;) {
        Chain chain = {};
        SnesLzChunk chunk;
        size_t needs = 0;
        int fault = CODEC_OK;
        if (ReadSnesLzChunk(rom, size, x, dialect, false, &chunk) == CODEC_OK) {
            if (chunk.end) {
                chain = {true, 0, 0, uint32_t(x + 1)};
            } else if (SnesLzChunkNeeds(chunk, &needs, &fault) == CODEC_OK) {
                const Chain& next = ring[chunk.next % CHAIN_RING];
                const size_t total = next.total + chunk.output;
                if (next.valid && total <= SNES_LZ_LIMIT)
                    chain = {true, uint32_t(total), uint32_t(std::max(size_t(next.needs), total + needs)), next.end};
            }
        }
        ring[x % CHAIN_RING] = chain;
        if (chain.valid && chain.needs <= chain.total && Plausible(rules, chain.end - x, chain.total))
            if (!blocks->Append({x, chain.end - x, chain.total}))
                return CODEC_NO_MEMORY;
    }
    KeepOnePerEnd(blocks);
    return CODEC_OK;
}

// The blocks at every offset on the format's alignment, decoded.
int FindDecodedBlocks(const Codec& codec, const uint8_t* rom, size_t size, const ScanRules& rules,
                      WorkList<FoundBlock>* blocks)
{
    WorkArray<uint8_t> out;
    if (!out.Allocate(codec.limit))
        return CODEC_NO_MEMORY;
    const size_t step = codec.alignment ? codec.alignment : 1;
    for (size_t x = 0; x < size; x += step) {
        UnpackResult result;
        if (codec.unpack(rom + x, size - x, out.data(), out.size(), UnpackOptions{}, &result) == CODEC_OK &&
            Plausible(rules, result.read, result.size))
            if (!blocks->Append({x, result.read, result.size}))
                return CODEC_NO_MEMORY;
    }
    return CODEC_OK;
}

bool Better(const FoundBlock& a, const FoundBlock& b)
{
    if (a.unpacked != b.unpacked)
        return a.unpacked > b.unpacked;
    if (a.packed != b.packed)
        return a.packed < b.packed;
    return a.offset < b.offset;
}

// Whether `block` overlaps any of the `count` chosen ones, which are
// disjoint and in ROM order; if not, where it goes among them.
bool OverlapsChosen(const FoundBlock* chosen, size_t count, const FoundBlock& block, size_t* place)
{
    const FoundBlock* after = std::upper_bound(chosen, chosen + count, block.offset,
                                               [](size_t offset, const FoundBlock& b) { return offset < b.offset; });
    *place = size_t(after - chosen);
    if (after != chosen + count && after->offset < block.offset + block.packed)
        return true;
    return after != chosen && (after - 1)->offset + (after - 1)->packed > block.offset;
}

// Reports each group of overlapping blocks (in ROM order) best first.
int ReportGroups(WorkList<FoundBlock>* blocks, void (*found)(void*, const FoundBlock&), void* context)
{
    FoundBlock* all = blocks->data();
    const size_t count = blocks->size();
    WorkArray<FoundBlock> chosen;
    if (!chosen.Allocate(count))
        return CODEC_NO_MEMORY;
    for (size_t first = 0; first < count;) {
        size_t last = first;
        size_t end = all[first].offset + all[first].packed;
        while (last + 1 < count && all[last + 1].offset < end) {
            ++last;
            end = std::max(end, all[last].offset + all[last].packed);
        }
        std::sort(all + first, all + last + 1, Better);
        size_t chosenCount = 0;
        for (size_t i = first; i <= last; ++i) {
            size_t place = 0;
            if (OverlapsChosen(chosen.data(), chosenCount, all[i], &place))
                continue;
            std::memmove(static_cast<void*>(chosen.data() + place + 1), chosen.data() + place,
                         (chosenCount - place) * sizeof(FoundBlock));
            chosen[place] = all[i];
            ++chosenCount;
            found(context, all[i]);
        }
        first = last + 1;
    }
    return CODEC_OK;
}

}  // namespace

int ScanForBlocks(const Codec& codec, const uint8_t* rom, size_t size, const ScanRules& rules,
                  void (*found)(void* context, const FoundBlock& block), void* context)
{
    if (codec.needsSize)
        return CODEC_SIZE_NEEDED;
    const SnesLzDialect* dialect = nullptr;
    for (const SnesLzFormat& format : SNES_LZ_FORMATS)
        if (std::strcmp(format.name, codec.name) == 0)
            dialect = format.dialect;
    WorkList<FoundBlock> blocks;
    const int error = dialect ? FindSnesLzBlocks(*dialect, rom, size, rules, &blocks)
                              : FindDecodedBlocks(codec, rom, size, rules, &blocks);
    if (error != CODEC_OK)
        return error;
    return ReportGroups(&blocks, found, context);
}
