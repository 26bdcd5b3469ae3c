// Scanning a ROM for packed blocks: blocks put into noise are found where
// they are, with their sizes; the scan's view of every offset is the strict
// decoder's; overlapping candidates give way to the best; the GBA's blocks
// are looked for on words only; LZSS cannot be scanned.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "codecs/block_scan.h"
#include "tests/codecs/vector_cases.h"

namespace {

std::vector<FoundBlock> Scan(const Codec& codec, const Bytes& rom, const ScanRules& rules = {},
                             int* error = nullptr)
{
    std::vector<FoundBlock> blocks;
    const int status = ScanForBlocks(
        codec, rom.data(), rom.size(), rules,
        [](void* context, const FoundBlock& block) { static_cast<std::vector<FoundBlock>*>(context)->push_back(block); },
        &blocks);
    if (error)
        *error = status;
    return blocks;
}

// A ROM of noise with blocks of each format at known, word-aligned offsets,
// each after a stretch of FF as ROMs pad: more FF than one chunk can span,
// so no chain from the noise runs on into the block as a block of its own
// (it would then be reported in its place when it unpacks to more).
struct PlantedRom {
    Bytes rom;
    std::vector<FoundBlock> blocks;
};

PlantedRom PlantBlocks(const Codec& codec, const std::vector<Bytes>& contents)
{
    PlantedRom planted;
    planted.rom = Noise(0x1000, 1);
    for (size_t i = 0; i < contents.size(); ++i) {
        planted.rom.resize(planted.rom.size() + 0x500, 0xFF);
        const Bytes packed = PackBytes(codec, contents[i]);
        planted.blocks.push_back({planted.rom.size(), packed.size(), contents[i].size()});
        planted.rom.insert(planted.rom.end(), packed.begin(), packed.end());
        const Bytes gap = Noise(0x1000 + 4 * i, uint32_t(i + 2));
        planted.rom.insert(planted.rom.end(), gap.begin(), gap.end());
        planted.rom.resize((planted.rom.size() + 3) / 4 * 4);
    }
    return planted;
}

std::vector<Bytes> TileContents()
{
    const Bytes tiles = ReadVector("inputs/tiles_snes4bpp.bin");
    return {Bytes(tiles.begin(), tiles.begin() + 0x800), tiles, Bytes(tiles.begin() + 0x2000, tiles.end())};
}

TEST(BlockScanTest, BlocksPlantedInNoiseAreFoundWithTheirSizes)
{
    for (int c = 0; c < CODEC_COUNT; ++c) {
        const Codec& codec = CODECS[c];
        if (codec.needsSize)
            continue;
        SCOPED_TRACE(codec.name);
        const PlantedRom planted = PlantBlocks(codec, TileContents());
        const std::vector<FoundBlock> found = Scan(codec, planted.rom);
        for (const FoundBlock& block : planted.blocks) {
            const auto at = std::find_if(found.begin(), found.end(),
                                         [&](const FoundBlock& f) { return f.offset == block.offset; });
            ASSERT_NE(at, found.end()) << block.offset;
            EXPECT_EQ(at->packed, block.packed);
            EXPECT_EQ(at->unpacked, block.unpacked);
        }
        // Noise may pass for a block now and then, but only apart from them.
        for (const FoundBlock& other : found)
            for (const FoundBlock& block : planted.blocks)
                EXPECT_TRUE(other.offset == block.offset || other.offset >= block.offset + block.packed ||
                            other.offset + other.packed <= block.offset)
                    << other.offset;
    }
}

TEST(BlockScanTest, LzssHasNoEndToScanFor)
{
    int error = CODEC_OK;
    EXPECT_TRUE(Scan(*FindCodec("lzss"), Noise(100, 1), {}, &error).empty());
    EXPECT_EQ(error, CODEC_SIZE_NEEDED);
}

// The candidates as the strict decoder sees them, offset by offset, and the
// best of each overlapping group chosen as the scan promises.
std::vector<FoundBlock> ChooseAsPromised(const Codec& codec, const Bytes& rom, const ScanRules& rules)
{
    std::vector<FoundBlock> candidates;
    Bytes out(codec.limit);
    for (size_t offset = 0; offset < rom.size(); offset += codec.alignment) {
        UnpackResult r;
        codec.unpack(rom.data() + offset, rom.size() - offset, out.data(), out.size(), {}, &r);
        if (r.error == CODEC_OK && r.size >= rules.leastSize && r.size % rules.unit == 0 && r.read < r.size)
            candidates.push_back({offset, r.read, r.size});
    }
    // Of those that end at one end marker, the latest, or an earlier one
    // whose added bytes unpack to more than they take.
    if (codec.alignment == 1) {
        std::map<size_t, std::vector<FoundBlock>> byEnd;
        for (const FoundBlock& block : candidates)
            byEnd[block.offset + block.packed].push_back(block);
        candidates.clear();
        for (auto& [end, blocks] : byEnd) {
            FoundBlock best = blocks.back();
            for (auto earlier = blocks.rbegin() + 1; earlier != blocks.rend(); ++earlier)
                if (earlier->unpacked > best.unpacked &&
                    earlier->unpacked - best.unpacked > earlier->packed - best.packed)
                    best = *earlier;
            candidates.push_back(best);
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const FoundBlock& a, const FoundBlock& b) { return a.offset < b.offset; });
    }
    std::vector<FoundBlock> chosen;
    for (size_t first = 0; first < candidates.size();) {
        size_t last = first, end = candidates[first].offset + candidates[first].packed;
        while (last + 1 < candidates.size() && candidates[last + 1].offset < end) {
            ++last;
            end = std::max(end, candidates[last].offset + candidates[last].packed);
        }
        std::vector<FoundBlock> group(candidates.begin() + std::ptrdiff_t(first),
                                      candidates.begin() + std::ptrdiff_t(last + 1));
        std::stable_sort(group.begin(), group.end(), [](const FoundBlock& a, const FoundBlock& b) {
            return a.unpacked != b.unpacked ? a.unpacked > b.unpacked : a.packed < b.packed;
        });
        std::vector<FoundBlock> taken;
        for (const FoundBlock& block : group) {
            const bool overlaps = std::any_of(taken.begin(), taken.end(), [&](const FoundBlock& t) {
                return t.offset < block.offset + block.packed && block.offset < t.offset + t.packed;
            });
            if (!overlaps) {
                taken.push_back(block);
                chosen.push_back(block);
            }
        }
        first = last + 1;
    }
    return chosen;
}

// A ROM crowded with blocks: four back to back, where inner offsets may
// start blocks of their own, and three of fills only, between noise.
Bytes CrowdedRom(const Codec& codec)
{
    Bytes rom = Noise(300, 7);
    const Bytes tiles = ReadVector("inputs/tiles_snes4bpp.bin");
    for (size_t part = 0; part < 4; ++part) {
        const Bytes packed = PackBytes(codec, Bytes(tiles.begin() + std::ptrdiff_t(part * 0x600),
                                                    tiles.begin() + std::ptrdiff_t(part * 0x600 + 0x400)));
        rom.insert(rom.end(), packed.begin(), packed.end());
    }
    const Bytes fills = PackBytes(codec, Bytes(0x800, 0));
    for (int copies = 0; copies < 3; ++copies)
        rom.insert(rom.end(), fills.begin(), fills.end());
    const Bytes tail = Noise(200, 8);
    rom.insert(rom.end(), tail.begin(), tail.end());
    return rom;
}

TEST(BlockScanTest, TheScanSeesEveryOffsetAsTheStrictDecoderDoes)
{
    const ScanRules rules = {.leastSize = 0x100, .unit = 16};
    for (const char* name : {"lz1", "lz2", "lz5", "hal", "gba-lz10", "gba-lz11", "gba-rle"}) {
        SCOPED_TRACE(name);
        const Codec& codec = *FindCodec(name);
        const Bytes rom = CrowdedRom(codec);
        const std::vector<FoundBlock> found = Scan(codec, rom, rules);
        const std::vector<FoundBlock> promised = ChooseAsPromised(codec, rom, rules);
        ASSERT_EQ(found.size(), promised.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].offset, promised[i].offset) << i;
            EXPECT_EQ(found[i].packed, promised[i].packed) << i;
            EXPECT_EQ(found[i].unpacked, promised[i].unpacked) << i;
        }
    }
}

TEST(BlockScanTest, TheLeastSizeAndTheUnitAreKept)
{
    const Codec& lz2 = *FindCodec("lz2");
    const PlantedRom planted = PlantBlocks(lz2, {Bytes(0x200, 1), Bytes(0x210, 2), Bytes(0x208, 3)});
    std::vector<size_t> sizes;
    for (const FoundBlock& block : Scan(lz2, planted.rom, {.leastSize = 0x201, .unit = 16}))
        for (const FoundBlock& at : planted.blocks)
            if (block.offset == at.offset)
                sizes.push_back(block.unpacked);
    EXPECT_EQ(sizes, std::vector<size_t>{0x210});
}

}  // namespace
