// The ROM's mapping from its internal header, on small generated images of
// each board with and without a copier header and with headers spoiled one
// field at a time, and on a genuine LoROM test image; the way from offsets
// to the addresses shown and from every mirror back; the address texts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/rom_mapping.h"
#include "editor/snes_address_text.h"
#include "editor/snes_rom.h"

namespace {

RomMapping Detect(const std::vector<uint8_t>& file)
{
    return DetectRomMapping(file.data(), static_cast<int32_t>(file.size()));
}

struct DetectionCase {
    const char* name;
    SnesRomSpec spec;
    RomMappingKind kind;
};

class RomMappingDetection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(RomMappingDetection, TheHeaderGivesTheMappingOrNone)
{
    const DetectionCase& c = GetParam();
    const std::vector<uint8_t> file = MakeSnesRom(c.spec);
    const RomMapping mapping = Detect(file);
    EXPECT_EQ(mapping.kind, c.kind) << RomMappingName(mapping.kind);
    if (c.kind == ROM_MAPPING_UNKNOWN)
        return;
    EXPECT_EQ(mapping.copierBytes, c.spec.copierHeader ? 512 : 0);
    EXPECT_EQ(mapping.romBytes, static_cast<int32_t>(c.spec.romBytes));
}

constexpr size_t MIB = 0x100000;

SnesRomSpec Spec(SnesBoard board, size_t bytes, bool copier = false)
{
    SnesRomSpec spec;
    spec.board = board;
    spec.romBytes = bytes;
    spec.copierHeader = copier;
    return spec;
}

template <typename Change>
SnesRomSpec Spoiled(SnesRomSpec spec, Change change)
{
    change(spec);
    return spec;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomMappingDetection,
    ::testing::Values(
        DetectionCase{"LoRom", Spec(SnesBoard::LOROM, 0x40000), ROM_MAPPING_LOROM},
        DetectionCase{"LoRomWithCopierHeader", Spec(SnesBoard::LOROM, 0x40000, true), ROM_MAPPING_LOROM},
        DetectionCase{"LoRomFast", Spoiled(Spec(SnesBoard::LOROM, 0x40000), [](SnesRomSpec& s) { s.fastRom = true; }),
                      ROM_MAPPING_LOROM},
        DetectionCase{"SmallestLoRom", Spec(SnesBoard::LOROM, 0x8000), ROM_MAPPING_LOROM},
        DetectionCase{"HiRom", Spec(SnesBoard::HIROM, MIB), ROM_MAPPING_HIROM},
        DetectionCase{"HiRomWithCopierHeader", Spec(SnesBoard::HIROM, MIB, true), ROM_MAPPING_HIROM},
        DetectionCase{"HiRomFast", Spoiled(Spec(SnesBoard::HIROM, MIB), [](SnesRomSpec& s) { s.fastRom = true; }),
                      ROM_MAPPING_HIROM},
        // Not a power of two: the size byte says the next one up.
        DetectionCase{"HiRomOfThreeMiB", Spec(SnesBoard::HIROM, 3 * MIB), ROM_MAPPING_HIROM},
        DetectionCase{"ExHiRom", Spec(SnesBoard::EXHIROM, 6 * MIB), ROM_MAPPING_EXHIROM},
        DetectionCase{"ExHiRomWithCopierHeader", Spec(SnesBoard::EXHIROM, 6 * MIB, true), ROM_MAPPING_EXHIROM},
        // Damaged headers: each a field that no sound header has.
        DetectionCase{"ChecksumAndComplementDisagree",
                      Spoiled(Spec(SnesBoard::LOROM, 0x40000), [](SnesRomSpec& s) { s.brokenChecksum = true; }),
                      ROM_MAPPING_UNKNOWN},
        DetectionCase{"MapModeOfAnotherMapping",
                      Spoiled(Spec(SnesBoard::LOROM, 0x40000), [](SnesRomSpec& s) { s.mapMode = 0x21; }),
                      ROM_MAPPING_UNKNOWN},
        DetectionCase{"MapModeOfAChipWithBanksOfItsOwn",
                      Spoiled(Spec(SnesBoard::LOROM, 0x40000), [](SnesRomSpec& s) { s.mapMode = 0x23; }),
                      ROM_MAPPING_UNKNOWN},
        DetectionCase{"ResetVectorOutsideRom",
                      Spoiled(Spec(SnesBoard::HIROM, MIB), [](SnesRomSpec& s) { s.resetVector = 0x1234; }),
                      ROM_MAPPING_UNKNOWN},
        DetectionCase{"SizeByteTooLargeForLoRom",
                      Spoiled(Spec(SnesBoard::LOROM, 0x40000), [](SnesRomSpec& s) { s.sizeByte = 13; }),
                      ROM_MAPPING_UNKNOWN},
        DetectionCase{"SizeByteTooSmallForExHiRom",
                      Spoiled(Spec(SnesBoard::EXHIROM, 6 * MIB), [](SnesRomSpec& s) { s.sizeByte = 12; }),
                      ROM_MAPPING_UNKNOWN},
        DetectionCase{"SizeBytePastAnyCartridge",
                      Spoiled(Spec(SnesBoard::HIROM, MIB), [](SnesRomSpec& s) { s.sizeByte = 40; }),
                      ROM_MAPPING_UNKNOWN},
        // A LoROM header in a file larger than LoROM can hold.
        DetectionCase{"LoRomHeaderInAFileTooLarge", Spec(SnesBoard::LOROM, 6 * MIB), ROM_MAPPING_UNKNOWN},
        // An ExHiROM map mode where HiROM's header lies, in a HiROM-sized file.
        DetectionCase{"ExHiRomClaimInAHiRomFile",
                      Spoiled(Spec(SnesBoard::HIROM, MIB), [](SnesRomSpec& s) { s.mapMode = 0x25; }),
                      ROM_MAPPING_UNKNOWN}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) { return std::string(info.param.name); });

// The copier header is decided by the file's length alone: a header written
// as if there were none is not found 512 bytes on, and the other way round.
TEST(RomMappingTest, TheCopierHeaderFollowsTheLength)
{
    std::vector<uint8_t> file = MakeSnesRom(Spec(SnesBoard::LOROM, 0x40000));
    file.insert(file.end(), 512, 0);
    EXPECT_EQ(Detect(file).kind, ROM_MAPPING_UNKNOWN);
    std::vector<uint8_t> shifted = MakeSnesRom(Spec(SnesBoard::LOROM, 0x40000, true));
    shifted.resize(shifted.size() - 512);
    EXPECT_EQ(Detect(shifted).kind, ROM_MAPPING_UNKNOWN);
}

// Two sound headers leave no way to tell which is meant.
TEST(RomMappingTest, TwoSoundHeadersGiveNone)
{
    const SnesRomSpec spec = Spec(SnesBoard::LOROM, MIB);
    std::vector<uint8_t> file = MakeSnesRom(spec);
    WriteSnesHeader(file.data(), spec, SnesBoard::HIROM);
    EXPECT_EQ(Detect(file).kind, ROM_MAPPING_UNKNOWN);
}

TEST(RomMappingTest, NoRomOrATinyOneHasNoMapping)
{
    EXPECT_EQ(DetectRomMapping(nullptr, 0).kind, ROM_MAPPING_UNKNOWN);
    const std::vector<uint8_t> tiny(0x7FE0, 0xFF);
    EXPECT_EQ(Detect(tiny).kind, ROM_MAPPING_UNKNOWN);
}

// A genuine LoROM test image, as an assembler and a real header laid it out.
TEST(RomMappingTest, AGenuineLoRomImageIsLoRom)
{
    std::ifstream in(std::string(KELP_SOURCE_DIR) + "/tests/editor/fixtures/m1_all.sfc", std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), 0x8000u);
    EXPECT_EQ(Detect(file).kind, ROM_MAPPING_LOROM);
}

RomMapping Mapping(RomMappingKind kind, int32_t romBytes, int32_t copierBytes = 0)
{
    return RomMapping{.kind = kind, .copierBytes = copierBytes, .romBytes = romBytes};
}

struct ShownCase {
    RomMapping mapping;
    int64_t offset;
    bool shown;
    uint32_t address;
};

// The address shown is in the banks that reach the whole ROM in one run.
TEST(RomMappingTest, EachOffsetShowsItsAddressInTheBanksThatReachTheWholeRom)
{
    const RomMapping lo = Mapping(ROM_MAPPING_LOROM, 4 * MIB);
    const RomMapping loCopier = Mapping(ROM_MAPPING_LOROM, 0x40000, 512);
    const RomMapping hi = Mapping(ROM_MAPPING_HIROM, 4 * MIB);
    const RomMapping exhi = Mapping(ROM_MAPPING_EXHIROM, 8 * MIB);
    const ShownCase cases[] = {
        {lo, 0, true, 0x808000},
        {lo, 0x7FFF, true, 0x80FFFF},
        {lo, 0x8000, true, 0x818000},
        {lo, 0x3FFFFF, true, 0xFFFFFF},
        {lo, 0x400000, false, 0},
        {loCopier, 0x1FF, false, 0},  // in the copier header
        {loCopier, 0x200, true, 0x808000},
        {loCopier, 0x40200, false, 0},
        {hi, 0x1234, true, 0xC01234},
        {hi, 0x3FFFFF, true, 0xFFFFFF},
        {exhi, 0x3FFFFF, true, 0xFFFFFF},
        {exhi, 0x400000, true, 0x400000},
        {exhi, 0x7DFFFF, true, 0x7DFFFF},
        {exhi, 0x7E7FFF, false, 0},  // under work RAM, reached by no bank
        {exhi, 0x7E8000, true, 0x3E8000},
        {exhi, 0x7FFFFF, true, 0x3FFFFF},
        {RomMapping{}, 0, false, 0},
    };
    for (const ShownCase& c : cases) {
        uint32_t address = 0;
        EXPECT_EQ(SnesAddressOfOffset(c.mapping, c.offset, &address), c.shown)
            << RomMappingName(c.mapping.kind) << " " << std::hex << c.offset;
        if (c.shown) {
            EXPECT_EQ(address, c.address) << RomMappingName(c.mapping.kind) << " " << std::hex << c.offset;
        }
    }
}

struct MirrorCase {
    RomMapping mapping;
    uint32_t address;
    SnesAddressPlace place;
    int32_t offset;
};

// Every mirror the bus decodes to the ROM leads back to the offset.
TEST(RomMappingTest, EveryMirrorLeadsBackToItsOffset)
{
    const RomMapping lo = Mapping(ROM_MAPPING_LOROM, 4 * MIB);
    const RomMapping small = Mapping(ROM_MAPPING_LOROM, 0x40000, 512);
    const RomMapping hi = Mapping(ROM_MAPPING_HIROM, 4 * MIB);
    const RomMapping exhi = Mapping(ROM_MAPPING_EXHIROM, 8 * MIB);
    const MirrorCase cases[] = {
        {lo, 0x008000, SNES_ADDRESS_IN_ROM, 0},
        {lo, 0x808000, SNES_ADDRESS_IN_ROM, 0},
        {lo, 0x7D8000, SNES_ADDRESS_IN_ROM, 0x3E8000},
        {lo, 0x400000, SNES_ADDRESS_IN_ROM, 0x200000},  // lower halves of $40-$6F repeat the upper ones
        {lo, 0xEF7FFF, SNES_ADDRESS_IN_ROM, 0x37FFFF},
        {lo, 0x700000, SNES_ADDRESS_NOT_ROM, 0},  // SRAM
        {lo, 0x007FFF, SNES_ADDRESS_NOT_ROM, 0},  // the system's registers and work RAM
        {lo, 0x7E8000, SNES_ADDRESS_NOT_ROM, 0},
        {lo, 0xFFFFFF, SNES_ADDRESS_IN_ROM, 0x3FFFFF},
        {small, 0x808000, SNES_ADDRESS_IN_ROM, 0x200},
        {small, 0x878000, SNES_ADDRESS_IN_ROM, 0x38200},
        {small, 0x888000, SNES_ADDRESS_PAST_ROM, 0},  // a smaller ROM's repeats are not taken
        {hi, 0xC01234, SNES_ADDRESS_IN_ROM, 0x1234},
        {hi, 0x401234, SNES_ADDRESS_IN_ROM, 0x1234},
        {hi, 0x008000, SNES_ADDRESS_IN_ROM, 0x8000},
        {hi, 0xBF8000, SNES_ADDRESS_IN_ROM, 0x3F8000},
        {hi, 0x007FFF, SNES_ADDRESS_NOT_ROM, 0},
        {hi, 0x7F0000, SNES_ADDRESS_NOT_ROM, 0},
        {exhi, 0xC00000, SNES_ADDRESS_IN_ROM, 0},
        {exhi, 0x808000, SNES_ADDRESS_IN_ROM, 0x8000},
        {exhi, 0x400000, SNES_ADDRESS_IN_ROM, 0x400000},
        {exhi, 0x008000, SNES_ADDRESS_IN_ROM, 0x408000},
        {exhi, 0x3E8000, SNES_ADDRESS_IN_ROM, 0x7E8000},
        {exhi, 0x3E7FFF, SNES_ADDRESS_NOT_ROM, 0},
        {exhi, 0x7E0000, SNES_ADDRESS_NOT_ROM, 0},
        {RomMapping{}, 0x808000, SNES_ADDRESS_NO_MAPPING, 0},
        {lo, 0x1000000, SNES_ADDRESS_NOT_ROM, 0},  // past 24 bits
    };
    for (const MirrorCase& c : cases) {
        int32_t offset = -1;
        EXPECT_EQ(RomOffsetOfSnesAddress(c.mapping, c.address, &offset), c.place)
            << RomMappingName(c.mapping.kind) << " " << std::hex << c.address;
        if (c.place == SNES_ADDRESS_IN_ROM) {
            EXPECT_EQ(offset, c.offset) << RomMappingName(c.mapping.kind) << " " << std::hex << c.address;
        }
    }
}

// Whatever address an offset shows leads back to that offset.
TEST(RomMappingTest, TheAddressShownLeadsBackToItsOffset)
{
    for (const RomMapping& mapping :
         {Mapping(ROM_MAPPING_LOROM, 4 * MIB, 512), Mapping(ROM_MAPPING_HIROM, 4 * MIB, 512),
          Mapping(ROM_MAPPING_EXHIROM, 8 * MIB, 512)}) {
        for (int64_t offset = 512; offset < mapping.romBytes + 512; offset += 0x3FFF) {
            uint32_t address = 0;
            if (!SnesAddressOfOffset(mapping, offset, &address))
                continue;
            int32_t back = -1;
            ASSERT_EQ(RomOffsetOfSnesAddress(mapping, address, &back), SNES_ADDRESS_IN_ROM) << std::hex << address;
            ASSERT_EQ(back, offset) << RomMappingName(mapping.kind) << " " << std::hex << address;
        }
    }
}

TEST(SnesAddressTextTest, BothWritingsAreReadAndNothingElse)
{
    struct Case {
        const char* text;
        bool read;
        uint32_t address;
    };
    const Case cases[] = {
        {"$C0:1234", true, 0xC01234}, {"$c0:abcd", true, 0xC0ABCD}, {"C0:1234", true, 0xC01234},
        {"$0:8000", true, 0x008000},  {"$80:0", true, 0x800000},    {"$C01234", true, 0xC01234},
        {"$8000", true, 0x008000},    {"$", false, 0},              {"$1234567", false, 0},
        {"$:1234", false, 0},         {"$12:", false, 0},           {"$123:4567", false, 0},
        {"$12:12345", false, 0},      {"12:34:56", false, 0},       {"$G0:0000", false, 0},
        {"C01234", false, 0},         {"$C0 1234", false, 0},       {"", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t address = 0;
        EXPECT_EQ(ReadSnesAddress(c.text, &address), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(address, c.address) << c.text;
        }
    }
    char text[SNES_ADDRESS_TEXT_SIZE];
    WriteSnesAddress(0xC0ABCD, text);
    EXPECT_STREQ(text, "$C0:ABCD");
    WriteSnesAddress(0x008000, text);
    EXPECT_STREQ(text, "$00:8000");
}

}  // namespace
