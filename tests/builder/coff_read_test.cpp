// Reading objects into a CoffObject: what the records hold, and that a
// failed allocation at any point leaves nothing behind.
#include <gtest/gtest.h>

#include "builder/builder_memory.h"
#include "builder/coff_fixture.h"
#include "builder/coff_object.h"

namespace {

// .text, an uninitialised .bss and .data at section addresses of their own;
// symbols with an eight-character name, a long name and an auxiliary entry.
CoffFixture ThreeSections()
{
    // The auxiliary entry takes index 1 of the symbol table, so _eight_c is symbol 2, the long
    // name 3 and _abs 4. Relocations use these raw indices.
    CoffFixture fixture;
    FixtureSection text{.name = ".text", .vaddr = 0x40, .contents = CountingBytes(12, 0x90)};
    FixtureSection bss{.name = ".bss", .vaddr = 0x80, .uninitialisedSize = 20};
    FixtureSection data{.name = ".data", .vaddr = 0xC0, .contents = CountingBytes(8, 0x30)};
    // The higher address comes first on purpose of the check below: the relocations must come back
    // in file order, not sorted.
    data.relocations = {{.vaddr = 0xC4, .symbol = 3, .type = 6}, {.vaddr = 0xC0, .symbol = 0, .type = 20}};
    fixture.sections = {text, bss, data};
    fixture.symbols = {
        {.name = ".text", .value = 0x40, .section = 1, .storageClass = FIXTURE_CLASS_STATIC, .auxEntries = 1},
        {.name = "_eight_c", .value = 0x44, .section = 1},
        {.name = "_a_name_in_the_string_table", .value = 0x84, .section = 2},
        {.name = "_abs", .value = 7, .section = -1},
    };
    return fixture;
}

class CoffReadTest : public ::testing::Test {
protected:
    // Passing 0 disarms the failure, which would otherwise stay set for the next test if one ended
    // early.
    void TearDown() override { FailBuilderAllocationAt(0); }
};

TEST_F(CoffReadTest, TheRecordsHoldTheObject)
{
    BuiltCoff built = BuildCoff(ThreeSections());
    CoffObject* object = nullptr;
    ASSERT_EQ(ParseCoffObject(built.bytes.data(), built.bytes.size(), &object), COFF_READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->header.f_nscns, 3);
    // Four symbols plus one auxiliary entry make 5.
    EXPECT_EQ(object->header.f_nsyms, 5u);
    EXPECT_FALSE(object->peStyle);

    const CoffSection* sections = object->sections;
    EXPECT_EQ(std::string(sections[2].header.s_name, 5), ".data");
    EXPECT_EQ(std::vector<uint8_t>(sections[0].contents, sections[0].contents + 12), CountingBytes(12, 0x90));
    // The object stores no bytes for .bss, yet the reader must supply 20 zeroed ones.
    EXPECT_EQ(std::vector<uint8_t>(sections[1].contents, sections[1].contents + 20), std::vector<uint8_t>(20, 0));
    EXPECT_EQ(std::vector<uint8_t>(sections[2].contents, sections[2].contents + 8), CountingBytes(8, 0x30));
    // Image offsets are running sums of the section sizes, 0, 12 and 12 + 20 = 32, whatever the
    // section addresses say.
    EXPECT_EQ(sections[0].imageOffset, 0u);
    EXPECT_EQ(sections[1].imageOffset, 12u);
    EXPECT_EQ(sections[2].imageOffset, 32u);
    ASSERT_EQ(sections[2].header.s_nreloc, 2);
    EXPECT_EQ(sections[2].relocations[0].r_vaddr, 0xC4u);
    EXPECT_EQ(sections[2].relocations[0].r_symndx, 3u);
    EXPECT_EQ(sections[2].relocations[1].r_type, 20);

    EXPECT_STREQ(CoffSymbolName(object, object->symbols[0]), ".text");
    // Eight characters fill the name field and leave no room for a terminator, but the returned
    // string must still end there.
    EXPECT_STREQ(CoffSymbolName(object, object->symbols[2]), "_eight_c");
    EXPECT_STREQ(CoffSymbolName(object, object->symbols[3]), "_a_name_in_the_string_table");
    EXPECT_EQ(object->symbols[3].n_scnum, 2);
    EXPECT_EQ(object->symbols[4].n_scnum, -1);
    EXPECT_EQ(object->symbols[0].n_numaux, 1);
    FreeCoffObject(object);
}

TEST_F(CoffReadTest, AnObjectWithAllSectionAddressesZeroIsPeStyle)
{
    CoffFixture fixture = MinimalExtension();
    CoffObject* object = nullptr;
    BuiltCoff built = BuildCoff(fixture);
    ASSERT_EQ(ParseCoffObject(built.bytes.data(), built.bytes.size(), &object), COFF_READ_OK);
    EXPECT_TRUE(object->peStyle);
    // Symbol 0 is the static .text at value 0; symbol 1 is _export, an ordinary symbol.
    EXPECT_TRUE(IsCoffSectionSymbol(object->symbols[0]));
    EXPECT_FALSE(IsCoffSectionSymbol(object->symbols[1]));
    FreeCoffObject(object);
}

TEST_F(CoffReadTest, AFailedAllocationAnywhereLeavesNothingAllocated)
{
    BuiltCoff built = BuildCoff(ThreeSections());
    // Comparing with this baseline keeps blocks that were already in use out of the leak check.
    long blocksBefore = BuilderBlocksInUse();
    // Each round fails one allocation later than the last. A successful parse makes 10, so rounds
    // 1 to 10 fail and round 11 gets through, leaving 11 here. Sections without relocations count
    // two blocks as well.
    long failing = 1;
    for (;; failing++) {
        FailBuilderAllocationAt(failing);
        CoffObject* object = nullptr;
        CoffReadResult result = ParseCoffObject(built.bytes.data(), built.bytes.size(), &object);
        // Disarmed before the result is looked at, so an unreached failure cannot hit a later
        // allocation.
        FailBuilderAllocationAt(0);
        if (result == COFF_READ_OK) {
            FreeCoffObject(object);
            break;
        }
        EXPECT_EQ(result, COFF_READ_NO_MEMORY) << "allocation " << failing;
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(BuilderBlocksInUse(), blocksBefore) << "allocation " << failing;
    }
    // The record, the section array, two blocks per section, symbols, strings.
    EXPECT_EQ(failing, 1 + 1 + 2 * 3 + 1 + 1 + 1);
    // The successful round must balance too: FreeCoffObject has to give back all that the parse
    // took.
    EXPECT_EQ(BuilderBlocksInUse(), blocksBefore);
}

}  // namespace
